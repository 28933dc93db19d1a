// Real display servers started for a test and stopped again by their process id: Xvfb, with
// openbox on it where a window manager is needed, and a headless Weston in a private runtime
// folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tumblo::test {

class DisplayServer
{
public:
    DisplayServer() = default;
    DisplayServer(const DisplayServer &) = delete;
    DisplayServer &operator=(const DisplayServer &) = delete;
    ~DisplayServer() { stop(); }

    // Each returns true once the server takes connections; error() says why not. extra goes on
    // Xvfb's command line.
    bool startXvfb(const QStringList &extra = {});
    bool startWeston();
    // On the Xvfb display: true once openbox manages it.
    bool startOpenbox();
    void stop();

    // ":N" for Xvfb; the socket name (for WAYLAND_DISPLAY) for Weston.
    QByteArray display() const { return m_display; }
    // Weston's XDG_RUNTIME_DIR.
    QByteArray runtimeDir() const { return QFile::encodeName(m_runtime.path()); }
    QString error() const { return m_error; }

private:
    bool fail(const QString &why);

    QProcess m_process;
    QProcess m_windowManager;
    QTemporaryDir m_runtime;
    QByteArray m_display;
    QString m_error;
};

// Any free X display number: one without a socket or lock file, high enough to miss the
// servers other tests start.
QByteArray UnusedXDisplay();

} // namespace tumblo::test
