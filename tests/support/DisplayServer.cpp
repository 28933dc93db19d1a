// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the test display servers.
#include "DisplayServer.h"

#include "DisplayChoice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace tumblo::test {

namespace {

// Starts the programs of a test's display as child processes, waits until each one answers, and
// stops them again. An X session is built in order: startXvfb() sets m_display, startSessionBus()
// puts the bus address into this process's environment, and startWindowManager() hands both on
// through sessionEnvironment(). A Wayland compositor takes Xvfb's place in m_process instead. A
// start that goes wrong ends in fail(), which keeps the reason and stops whatever is already
// running, so a false return leaves no half session behind.
constexpr int kStartMs = 10000;

// A test killed midway (a timeout, a closed pipe) takes its servers with it.
void dieWithTest(QProcess &process)
{
    // This runs in the child between fork and exec, and the setting lasts through exec, so it must
    // be in place before start(). It covers the started program only, not the children that
    // program forks.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// The first line a starting server writes to its output (its display number, its bus address);
// empty when it ends or says nothing in time.
QByteArray firstLine(QProcess &process)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    while (!line.endsWith('\n')) {
        // Waiting in slices of 100 ms lets a server that exits early be noticed at once instead of
        // after the full 10 s.
        if (clock.elapsed() > kStartMs || process.state() != QProcess::Running)
            return {};
        process.waitForReadyRead(100);
        line += process.readAllStandardOutput();
    }
    return line.trimmed();
}

} // namespace

bool DisplayServer::fail(const QString &why)
{
    m_error = why;
    // Read before stop(), and only from m_process: the last 400 bytes of the display server's
    // error output follow the reason, whichever program failed.
    const QByteArray output = m_process.readAllStandardError().right(400);
    if (!output.isEmpty())
        m_error += QStringLiteral(": ") + QString::fromLocal8Bit(output).trimmed();
    stop();
    return false;
}

bool DisplayServer::startXvfb(const QStringList &extra)
{
    dieWithTest(m_process);
    // -displayfd picks a free number and writes it to our pipe once the server listens.
    m_process.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                        QStringLiteral("-screen"), QStringLiteral("0"),
                                                        QStringLiteral("1024x768x24"),
                                                        QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                        // no reset when our probe, its last client, leaves
                                                        QStringLiteral("-noreset")}
                                                + extra);
    if (!m_process.waitForStarted(kStartMs))
        return fail(QStringLiteral("Xvfb does not start"));
    const QByteArray number = firstLine(m_process);
    if (number.isEmpty())
        return fail(QStringLiteral("Xvfb gave no display number"));
    // The number 99 becomes ":99". The leading colon is also how sessionEnvironment() tells an X
    // display from a Wayland socket.
    m_display = ':' + number;
    if (!CanOpenXDisplay(m_display))
        return fail(QStringLiteral("Xvfb's display cannot be opened"));
    return true;
}

QString WindowManagerProgram(WindowManager manager)
{
    // There is no default case, so a compiler that checks enum switches points here when a manager
    // is added. WindowManagerFromName() has its own list, which needs the new one too.
    switch (manager) {
    case WindowManager::Openbox: return QStringLiteral("openbox");
    case WindowManager::Xfwm4: return QStringLiteral("xfwm4");
    case WindowManager::KWin: return QStringLiteral("kwin_x11");
    case WindowManager::Mutter: return QStringLiteral("mutter");
    }
    return {};
}

QByteArray WindowManagerName(WindowManager manager)
{
    switch (manager) {
    case WindowManager::Openbox: return QByteArrayLiteral("Openbox");
    case WindowManager::Xfwm4: return QByteArrayLiteral("Xfwm4");
    case WindowManager::KWin: return QByteArrayLiteral("KWin");
    case WindowManager::Mutter: return QByteArrayLiteral("Mutter");
    }
    return {};
}

bool WindowManagerFromName(const QString &word, WindowManager &manager)
{
    for (WindowManager each : {WindowManager::Openbox, WindowManager::Xfwm4, WindowManager::KWin,
                                WindowManager::Mutter}) {
        // Both spellings matter for KWin, whose program is "kwin_x11" while its lower-case name is
        // "kwin". When nothing matches, manager keeps its value, so a caller's default survives.
        if (word == WindowManagerProgram(each) || word == WindowManagerName(each).toLower()) {
            manager = each;
            return true;
        }
    }
    return false;
}

QProcessEnvironment DisplayServer::sessionEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (m_display.startsWith(':'))
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    // Both may be inherited from the desktop the test was started on, and would draw a toolkit
    // program away from the Xvfb display or to another Qt platform.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Whatever the desktop's programs write stays in the test's own folder.
    if (m_runtime.isValid()) {
        const QString home = m_runtime.filePath(QStringLiteral("home"));
        // Called for the bus and again for the manager; mkpath() also succeeds when the folder is
        // already there.
        QDir().mkpath(home);
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QLatin1String(variable), home);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    }
    return environment;
}

bool DisplayServer::startSessionBus()
{
    dieWithTest(m_bus);
    // The services it starts (KWin's shortcuts) reach the display through it.
    m_bus.setProcessEnvironment(sessionEnvironment());
    // With --nofork the daemon stays the process m_bus started, so stop() reaches it by its
    // process id. The address goes to standard output, where firstLine() reads it.
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(kStartMs))
        return fail(QStringLiteral("dbus-daemon does not start"));
    const QByteArray address = firstLine(m_bus);
    if (address.isEmpty())
        return fail(QStringLiteral("dbus-daemon gave no address"));
    // Set for the whole process: later calls of sessionEnvironment() copy it for their programs,
    // and startWindowManager() takes a non-empty value to mean that a bus is there.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return true;
}

bool DisplayServer::startWindowManager(WindowManager manager)
{
    const QString program = WindowManagerProgram(manager);
    if (QStandardPaths::findExecutable(program).isEmpty())
        return fail(program + QStringLiteral(" is not installed"));
    // A plain false is enough here, since startSessionBus() has already gone through fail().
    if (manager != WindowManager::Openbox && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && !startSessionBus())
        return false;
    if (!m_runtime.isValid())
        return fail(QStringLiteral("no runtime folder"));
    // Built only after the bus has started, otherwise the manager's copy would lack the bus
    // address.
    QProcessEnvironment environment = sessionEnvironment();
    QStringList arguments;
    switch (manager) {
    case WindowManager::Openbox:
        arguments = {QStringLiteral("--sm-disable")};
        break;
    case WindowManager::Xfwm4:
        arguments = {QStringLiteral("--compositor=on"), QStringLiteral("--vblank=off"),
                     QStringLiteral("--sm-client-disable")};
        break;
    case WindowManager::KWin:
        // Frames and window rules without the OpenGL compositor, which costs seconds of CPU.
        environment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("N"));
        // KWin is a Qt program itself; this puts back, with a fixed value, the variable
        // sessionEnvironment() removes.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        break;
    case WindowManager::Mutter:
        // GNOME's window manager on X, without the shell around it.
        arguments = {QStringLiteral("--x11"), QStringLiteral("--replace"), QStringLiteral("--sm-disable")};
        break;
    }
    dieWithTest(m_windowManager);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(program, arguments);
    if (!m_windowManager.waitForStarted(kStartMs))
        return fail(program + QStringLiteral(" does not start"));
    // Managing once it has set its check window on the root.
    QElapsedTimer clock;
    clock.start();
    while (true) {
        // Each turn asks with a new xprop, which must be installed. Its output holds "window id"
        // only once the property exists on the root window.
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        probe.waitForFinished(kStartMs);
        if (probe.readAllStandardOutput().contains("window id"))
            return true;
        // A manager gets 3 × 10 s = 30 s to show itself, while one that has exited fails on the
        // next turn.
        if (clock.elapsed() > 3 * kStartMs || m_windowManager.state() != QProcess::Running)
            return fail(program + QStringLiteral(" does not manage the display"));
        QThread::msleep(50);
    }
}

bool DisplayServer::startWeston()
{
    return startCompositor(WaylandCompositor::Weston);
}

bool DisplayServer::startCompositor(WaylandCompositor compositor, double scale)
{
    dieWithTest(m_process);
    if (!m_runtime.isValid()) // QTemporaryDir makes it 0700, as a runtime folder must be
        return fail(QStringLiteral("no runtime folder"));
    // Weston and mutter are told to use this name on their command lines; for sway the waiting
    // loop below replaces it with the socket it finds.
    m_display = QByteArrayLiteral("tumblo-test-wayland");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString program;
    QStringList arguments;
    if (compositor == WaylandCompositor::Sway) {
        program = QStringLiteral("sway");
        if (QStandardPaths::findExecutable(program).isEmpty())
            return fail(QStringLiteral("sway is not installed"));
        uid_t uid = 0;
        gid_t gid = 0;
        const bool asNobody = ::geteuid() == 0;
        if (asNobody) {
            // getpwnam() returns a pointer to storage of the C library that a later call may
            // overwrite, so the two ids are copied straight away.
            const passwd *nobody = ::getpwnam("nobody");
            if (!nobody)
                return fail(QStringLiteral("sway refuses root and there is no user nobody"));
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
            // A folder of nobody's own: nobody cannot enter this process's runtime folder, and
            // Qt warns of a runtime folder that is not its user's.
            m_userRuntime = std::make_unique<QTemporaryDir>();
            if (!m_userRuntime->isValid()
                || ::chown(QFile::encodeName(m_userRuntime->path()).constData(), uid, gid) != 0)
                return fail(QStringLiteral("cannot make a runtime folder for nobody"));
            // The death signal is cleared by a change of user, so it is asked for after it.
            m_process.setChildProcessModifier([uid, gid] {
                // The order is needed: after setuid() the child has no right left to change its
                // groups. If any step fails the child ends, so sway is never started with root's
                // ids.
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
                ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            });
        }
        // Asked for only now, because swayFolder() returns nobody's folder once m_userRuntime is
        // set.
        const QString folder = swayFolder();
        environment = sessionEnvironment();
        // sessionEnvironment() points these at m_runtime, which nobody cannot enter, so all five
        // are moved to sway's folder.
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                     "XDG_RUNTIME_DIR"})
            environment.insert(QLatin1String(variable), folder);
        QFile config(folder + QStringLiteral("/sway.conf"));
        // The mode grows with the scale so that the logical size stays the same: at 1.5 the output
        // is 1536x1152 pixels, which clients see as 1024x768.
        if (!config.open(QIODevice::WriteOnly)
            || config.write("xwayland disable\noutput * resolution " + QByteArray::number(qRound(1024 * scale))
                            + 'x' + QByteArray::number(qRound(768 * scale)) + " scale "
                            + QByteArray::number(scale) + '\n')
                   < 0)
            return fail(QStringLiteral("cannot write sway's configuration"));
        // Closing writes out what QFile still buffers, so sway finds the whole text when it
        // starts.
        config.close();
        arguments = {QStringLiteral("-c"), config.fileName()};
        // These three are for wlroots, the library under sway: an output without hardware, a start
        // without input devices, and drawing in software, so no graphics card is needed.
        environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        if (asNobody && ::chown(QFile::encodeName(config.fileName()).constData(), uid, gid) != 0)
            return fail(QStringLiteral("cannot give sway's configuration to nobody"));
    } else if (compositor == WaylandCompositor::Weston) {
        program = QStringLiteral("weston");
        // --no-config keeps the user's own settings out, and an idle time of 0 turns off the idle
        // timeout that would blank the output during a long test.
        arguments = {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                     QStringLiteral("--no-config"), QStringLiteral("--idle-time=0"),
                     QStringLiteral("--width=1024"), QStringLiteral("--height=768"),
                     QStringLiteral("--socket=") + QString::fromLatin1(m_display)};
    } else {
        // GNOME's compositor with no output device and no X server; it talks on the session bus.
        program = QStringLiteral("mutter");
        if (QStandardPaths::findExecutable(program).isEmpty())
            return fail(QStringLiteral("mutter is not installed"));
        // The bus must be up before the environment below is taken, which carries its address to
        // mutter.
        if (!startSessionBus())
            return false;
        environment = sessionEnvironment();
        arguments = {QStringLiteral("--wayland"), QStringLiteral("--headless"), QStringLiteral("--no-x11"),
                     QStringLiteral("--virtual-monitor"), QStringLiteral("1024x768"),
                     QStringLiteral("--wayland-display=") + QString::fromLatin1(m_display)};
    }
    // Sway's runtime folder is set above and may be nobody's. Weston's environment is a plain copy
    // of this process's, so its socket would otherwise land in the user's runtime folder.
    if (compositor != WaylandCompositor::Sway)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Removed last, since sessionEnvironment() and the system's copy can both carry a DISPLAY from
    // outside. Without the two the compositor has no outer display to attach to.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_process.setProcessEnvironment(environment);
    // Only standard output is thrown away; the error output stays readable, so fail() can quote
    // it.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(kStartMs))
        return fail(program + QStringLiteral(" does not start"));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // sway names its socket itself, the first free "wayland-N" in its runtime folder.
        if (compositor == WaylandCompositor::Sway) {
            const QDir folder(swayFolder());
            // Sockets are listed only with QDir::System. The single "?" matches "wayland-1" but
            // not the lock file "wayland-1.lock" beside it.
            const QStringList sockets = folder.entryList({QStringLiteral("wayland-?")}, QDir::System);
            // Empty until sway has made its socket, which the next test takes as not ready. The
            // whole path is kept because the folder can differ from runtimeDir().
            m_display = sockets.isEmpty() ? QByteArray() : QFile::encodeName(folder.filePath(sockets.constFirst()));
        }
        // A socket file can exist before the compositor serves it, so only a connection that
        // succeeds ends the wait.
        if (!m_display.isEmpty() && CanConnectWayland(WaylandSocketPath(m_display, runtimeDir())))
            break;
        if (clock.elapsed() > kStartMs || m_process.state() != QProcess::Running)
            return fail(program + QStringLiteral(" does not take connections"));
        QThread::msleep(20);
    }
    return true;
}

QString DisplayServer::swayFolder() const
{
    return m_userRuntime ? m_userRuntime->path() : m_runtime.path();
}

QString DisplayServer::swaySocket() const
{
    const QDir folder(swayFolder());
    // The stars stand for the parts sway fills in itself. The other servers make no file of this
    // name, so the list is empty for them.
    const QStringList sockets = folder.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
    return sockets.isEmpty() ? QString() : folder.filePath(sockets.constFirst());
}

void DisplayServer::stop()
{
    // Clients go before the server they use: the manager, then the bus, then the display.
    // Processes that are not running are passed over, so stop() may be called again, as it is from
    // fail() and the destructor.
    for (QProcess *process : {&m_windowManager, &m_bus, &m_process}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        // terminate() asks with SIGTERM and leaves time to clean up sockets and lock files; after
        // 5 s kill() ends the process without asking.
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QByteArray UnusedXDisplay()
{
    for (int n = 173; n < 400; ++n) {
        // Either file counts as taken, so ":173" is returned only when both X173 and .X173-lock
        // are absent. Nothing reserves the number for the caller.
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return ':' + QByteArray::number(n);
    }
    return QByteArrayLiteral(":399");
}

bool CatchesSignal(qint64 pid, int signal, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        // No status file means the process is gone, so the answer is false at once instead of
        // after the full wait.
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("SigCgt:"))
                continue;
            bool ok = false;
            // The mask is hexadecimal with signal n at bit n - 1. SIGTERM is 15, so 1 << 14 =
            // 0x4000 is tested: a mask of 0000000000004002 has it, together with SIGINT (2) at
            // 0x2.
            const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
            if (ok && (caught & (1ull << (signal - 1))) != 0)
                return true;
        }
        if (clock.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
}

} // namespace tumblo::test
