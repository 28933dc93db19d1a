// SPDX-License-Identifier: GPL-3.0-or-later
// Real display servers started for a test and stopped again by their process id: Xvfb, with a
// window manager on it where one is needed (openbox, xfwm4 with its compositor, or kwin_x11), a
// private session bus, and a headless Weston, mutter or sway in a private runtime folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tumblo::test {

// The window managers a test can run on Xvfb, each a Debian package of its own.
enum class WindowManager { Openbox, Xfwm4, KWin, Mutter };
// The Wayland compositors a test can run headless.
enum class WaylandCompositor { Weston, Mutter, Sway };

// The program a window manager runs as, and the name it gives itself on the root window.
QString WindowManagerProgram(WindowManager manager);
QByteArray WindowManagerName(WindowManager manager);
// From a command-line word: a manager's program or its name in lower case ("openbox", "xfwm4",
// "kwin", "mutter"); false for any other.
bool WindowManagerFromName(const QString &word, WindowManager &manager);

class DisplayServer
{
public:
    DisplayServer() = default;
    Q_DISABLE_COPY_MOVE(DisplayServer)
    ~DisplayServer() { stop(); }

    // Each returns true once the server takes connections; error() says why not. extra goes on
    // Xvfb's command line.
    bool startXvfb(const QStringList &extra = {});
    bool startWeston();
    // Headless, in the private runtime folder; mutter gets a session bus of its own first. sway
    // refuses to run as root: a test run as root runs it as nobody, in a runtime folder of
    // nobody's, whose sockets root still reaches. scale is the output's, where the compositor
    // takes one from its configuration (sway), whose pixels are then as many more: 1024×768 at
    // scale 1 and at any other.
    bool startCompositor(WaylandCompositor compositor, double scale = 1.0);
    // On the Xvfb display: true once openbox manages it.
    bool startOpenbox() { return startWindowManager(WindowManager::Openbox); }
    // True once the window manager has named itself on the root window; it may need a moment
    // more before it frames windows. Every one but openbox talks on the session bus, so the bus
    // is started first. Their settings go to the private runtime folder.
    bool startWindowManager(WindowManager manager);
    // A session bus of its own (dbus-daemon), so that no program of the test autolaunches one
    // that would outlive it; its address is put into this process's environment.
    bool startSessionBus();
    void stop();

    // ":N" for Xvfb; the socket (for WAYLAND_DISPLAY) for a compositor: its name in runtimeDir(),
    // or for sway, which names it itself and may run in a folder of nobody's, its whole path.
    QByteArray display() const { return m_display; }
    // sway's command socket (for swaymsg -s); empty for any other server.
    QString swaySocket() const;
    // The compositor's XDG_RUNTIME_DIR.
    QByteArray runtimeDir() const { return QFile::encodeName(m_runtime.path()); }
    QString error() const { return m_error; }

private:
    bool fail(const QString &why);
    // The environment of the programs of the desktop: this display, and the private folder as
    // their home and runtime folder.
    QProcessEnvironment sessionEnvironment();
    // Where sway runs: the private folder, or nobody's own when this process is root's.
    QString swayFolder() const;

    QProcess m_process;
    QProcess m_windowManager;
    QProcess m_bus;
    QTemporaryDir m_runtime;
    std::unique_ptr<QTemporaryDir> m_userRuntime;
    QByteArray m_display;
    QString m_error;
};

// Any free X display number: one without a socket or lock file, high enough to miss the
// servers other tests start.
QByteArray UnusedXDisplay();

// Waits, up to the time given, until the process has a handler for the signal (its caught set in
// /proc): a program stopped before then dies of the signal, however it would end once up.
bool CatchesSignal(qint64 pid, int signal, int milliseconds = 20000);

} // namespace tumblo::test
