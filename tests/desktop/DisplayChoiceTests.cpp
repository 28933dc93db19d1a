// SPDX-License-Identifier: GPL-3.0-or-later
// The platform the game asks for, and the one line it prints when no display can be opened.
#include "DisplayChoice.h"
#include "DisplayServer.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tumblo {
namespace {

// Displays that answer in the table below: X ":0", Wayland sockets under /run/user/1 or absolute.
DisplayProbes tableProbes(QStringList *asked)
{
    // The pair holds the X probe first and the Wayland probe second. Both write to the caller's
    // list through a pointer, so the list must outlive the probes.
    return {[asked](const QByteArray &display) {
                asked->append(QStringLiteral("X ") + QString::fromLatin1(display));
                return display == ":0";
            },
            [asked](const QByteArray &socket) {
                // The Wayland probe is given a full path: "wayland-0" with "/run/user/1" arrives
                // as "/run/user/1/wayland-0".
                asked->append(QStringLiteral("W ") + QString::fromLatin1(socket));
                return socket == "/run/user/1/wayland-0" || socket == "/abs/wl";
            }};
}

TEST(ChooseDisplay, TableOfEnvironments)
{
    const char *advice = "; start Tumblo from a graphical desktop session.\n";
    // Each environment lists the preset platform, the X display, the Wayland display and the
    // runtime folder, in that order. A row expects either a platform or an error, with the other
    // empty. For example, ":5" and "wayland-9" both go unanswered, so that row expects no platform
    // and an error naming both.
    const struct {
        const char *name;
        DisplayEnvironment environment;
        QByteArray platform;
        QByteArray error; // without the advice that follows every error
    } cases[] = {
        {"X and Wayland: Wayland, drawn at the output's scale", {"", ":0", "wayland-0", "/run/user/1"}, "wayland", ""},
        {"X only", {"", ":0", "", ""}, "xcb", ""},
        {"Wayland only", {"", "", "wayland-0", "/run/user/1"}, "wayland", ""},
        {"X dead, Wayland up", {"", ":5", "wayland-0", "/run/user/1"}, "wayland", ""},
        {"Wayland dead, X up", {"", ":0", "wayland-9", "/run/user/1"}, "xcb", ""},
        {"Wayland without a runtime folder, X up", {"", ":0", "wayland-0", ""}, "xcb", ""},
        {"absolute Wayland socket", {"", "", "/abs/wl", ""}, "wayland", ""},
        {"nothing set", {"", "", "", "/run/user/1"}, "",
         "tumblo: no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"X dead", {"", ":5", "", ""}, "", "tumblo: cannot open display \":5\""},
        {"Wayland dead", {"", "", "wayland-9", "/run/user/1"}, "",
         "tumblo: cannot open Wayland display \"wayland-9\""},
        {"Wayland without a runtime folder", {"", "", "wayland-0", ""}, "",
         "tumblo: cannot open Wayland display \"wayland-0\""},
        {"both dead", {"", ":5", "wayland-9", "/run/user/1"}, "",
         "tumblo: cannot open display \":5\" or Wayland display \"wayland-9\""},
        {"a name that would break the line", {"", ":5\nx\r", "", ""}, "",
         "tumblo: cannot open display \":5?x?\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        const DisplayChoice choice = ChooseDisplay(c.environment, tableProbes(&asked));
        EXPECT_EQ(choice.platform.toStdString(), c.platform.toStdString());
        // The whole line is compared, advice and newline included; a row without an error expects
        // no text at all.
        EXPECT_EQ(choice.error.toStdString(), c.error.isEmpty() ? "" : (c.error + advice).toStdString());
    }
}

TEST(ChooseDisplay, PlatformSetByThePlayerIsUsedWithoutProbing)
{
    for (const QByteArray platform : {"offscreen", "wayland", "xcb"}) {
        // One list serves both environments and is checked after the inner loop, so a single probe
        // made for either of them fails the test.
        QStringList asked;
        // The first environment has no display and the second has two that would answer; neither
        // may change the outcome.
        for (const DisplayEnvironment &environment :
             {DisplayEnvironment{platform, "", "", ""}, DisplayEnvironment{platform, ":0", "wayland-0", "/run/user/1"}}) {
            const DisplayChoice choice = ChooseDisplay(environment, tableProbes(&asked));
            // Both fields empty means that there is nothing to override and nothing to report: the
            // player's setting stands.
            EXPECT_TRUE(choice.platform.isEmpty() && choice.error.isEmpty()) << platform.constData();
        }
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u',').toStdString();
    }
}

// A socket file in a temporary folder, listening or left behind by a server that is gone.
class SocketFile
{
public:
    // Closing a bound socket does not remove its file. With listening false, the file therefore
    // stays behind and refuses connections, as after a server that died.
    SocketFile(const QString &path, bool listening)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The copy is cut to the size of sun_path and ends in a zero, so the path has to fit for
        // the socket to appear where the test looks for it.
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Each step runs only if the one before it worked. Nobody calls accept: the kernel
        // completes a connection once it is in the queue, and the queue of 4 has room for the two
        // connections made below.
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
               && (!listening || ::listen(m_fd, 4) == 0);
        if (!listening) {
            ::close(m_fd);
            // Keeps the destructor from closing the same number again, when it might already
            // belong to another file.
            m_fd = -1;
        }
    }
    ~SocketFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Tells whether the setup worked, not whether anything listens: it is true for a stale socket
    // as well.
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};

TEST(DisplayProbes, WaylandSocket)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray dir = QFile::encodeName(runtime.path());
    SocketFile live(runtime.filePath(QStringLiteral("live")), true);
    SocketFile stale(runtime.filePath(QStringLiteral("stale")), false);
    ASSERT_TRUE(live.ok() && stale.ok());
    EXPECT_TRUE(CanConnectWayland(WaylandSocketPath("live", dir)));
    // An absolute name is used as it stands, so the wrong runtime folder beside it must not
    // matter.
    EXPECT_TRUE(CanConnectWayland(WaylandSocketPath(dir + "/live", "/elsewhere")));
    // The socket file exists here, so this fails for a probe that only looks for the file instead
    // of connecting.
    EXPECT_FALSE(CanConnectWayland(WaylandSocketPath("stale", dir)));
    EXPECT_FALSE(CanConnectWayland(WaylandSocketPath("missing", dir)));
    EXPECT_FALSE(CanConnectWayland(dir + '/' + QByteArray(200, 'x'))) << "longer than a socket address";
}


// The game itself, started without a display it can open.
struct ProgramRun {
    // True only if the program ended by itself within the wait. It stays false when the program
    // could not be started and when it had to be stopped, and in the first case code stays -1.
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QByteArray err;
    QByteArray out;
};

// Serves two kinds of test: a long wait where the program must exit by itself, and a short one
// where it must still be running when the wait ends.
ProgramRun runProgram(const QProcessEnvironment &environment, int waitMs)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TUMBLO_PROGRAM), {});
    ProgramRun run;
    if (!program.waitForStarted(10000))
        return run;
    run.finished = program.waitForFinished(waitMs);
    if (!run.finished) {
        // terminate() sends SIGTERM, and a process with no handler for it dies of the signal,
        // which QProcess reports as CrashExit. The game's handler must be in place first for the
        // callers to see a normal exit with code 0.
        test::CatchesSignal(program.processId(), SIGTERM);
        program.terminate();
        // The result is not put in finished, so callers can still tell that the program did not
        // end by itself.
        program.waitForFinished(10000);
    }
    run.status = program.exitStatus();
    run.code = program.exitCode();
    run.err = program.readAllStandardError();
    run.out = program.readAllStandardOutput();
    return run;
}

TEST(ProgramWithoutDisplay, PrintsOneLineAndExitsWithOne)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    SocketFile stale(runtime.filePath(QStringLiteral("wayland-dead")), false);
    ASSERT_TRUE(stale.ok());
    // Kept in a variable because the table below holds pointers into its bytes.
    const QByteArray unusedX = test::UnusedXDisplay();

    // Starts from the tester's own environment without the display settings, so the session that
    // runs the tests cannot supply a display.
    QProcessEnvironment clean = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        clean.remove(QString::fromLatin1(name));
    // Makes the relative name "wayland-dead" lead to the stale socket made above.
    clean.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    // A null pointer leaves the variable unset, which is a different case from setting it to an
    // empty string.
    const struct {
        const char *name;
        const char *display;
        const char *wayland;
        QByteArray named; // what the line must name
    } cases[] = {
        {"nothing set", nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"an X display nobody serves", unusedX.constData(), nullptr, "\"" + unusedX + "\""},
        {"a dead Wayland socket", nullptr, "wayland-dead", "\"wayland-dead\""},
        {"both", unusedX.constData(), "wayland-dead", "\"" + unusedX + "\" or Wayland display \"wayland-dead\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = clean;
        if (c.display)
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        if (c.wayland)
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.wayland));
        const ProgramRun run = runProgram(environment, 20000);
        // The checks below describe an exit, so they mean nothing for a program that had to be
        // stopped.
        ASSERT_TRUE(run.finished);
        // Qt aborts when it cannot start a platform plugin, so a normal exit shows that the game
        // gave up before Qt got that far.
        EXPECT_EQ(run.status, QProcess::NormalExit) << "no abort, no core";
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("tumblo: ")) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.constData();
        EXPECT_TRUE(run.err.endsWith("start Tumblo from a graphical desktop session.\n")) << run.err.constData();
        // Together with the ending checked above, one newline means one line: a message from Qt
        // beside the game's own would fail here.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_FALSE(run.err.contains('/')) << "no paths: " << run.err.constData();
    }
}

TEST(ProgramOnX, OpensTheDisplayAndRuns)
{
    // Shows that the probe can say no, which gives the yes below its meaning.
    EXPECT_FALSE(CanOpenXDisplay(test::UnusedXDisplay()));
    test::DisplayServer xvfb;
    if (!xvfb.startXvfb())
        GTEST_SKIP() << "no X server here: " << xvfb.error().toStdString();
    EXPECT_TRUE(CanOpenXDisplay(xvfb.display()));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A Wayland display that answers is preferred to X, and a preset platform skips the choice, so
    // both are removed to make the game use the test server.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.display()));
    // One second is a check that the game stays up: being stopped by the test is the expected
    // result, and finishing earlier is the failure.
    const ProgramRun run = runProgram(environment, 1000);
    EXPECT_FALSE(run.finished) << "exited with " << run.code << ": " << run.err.constData();
    // SIGTERM ends the game as its close box would, not by an abort.
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0) << run.err.constData();
}

TEST(ProgramWithoutDisplay, PlatformSetByThePlayerIsRespected)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // No display is named, which without this setting would end in the one-line error. Staying up
    // shows that the setting is enough.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun run = runProgram(environment, 1000);
    EXPECT_FALSE(run.finished) << "exited with " << run.code << ": " << run.err.constData();
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0) << "stopped by our SIGTERM, not by an abort: " << run.err.constData();
}

} // namespace
} // namespace tumblo
