// A private X display for the tests: Xvfb and, on it, openbox; both stopped by process id.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace tumblo::test {

class XSession {
public:
    XSession() = default;
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;
    ~XSession() { stop(); }

    // True once the server takes connections and the window manager runs; error() says why not.
    bool start();
    void stop();

    QByteArray display() const { return m_display; }
    QString error() const { return m_error; }

private:
    bool fail(const QString &why);

    QProcess m_server;
    QProcess m_windowManager;
    QByteArray m_display;
    QString m_error;
};

// The test session's display, empty when it could not start (set by the test's main).
QByteArray &SessionDisplay();
QString &SessionError();

} // namespace tumblo::test
