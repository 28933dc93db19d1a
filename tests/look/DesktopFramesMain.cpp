// Starts Xvfb, a session bus and the window manager named on the command line (--wm=openbox,
// --wm=xfwm4 or --wm=kwin; openbox when none is named), runs the tests on that display and
// stops all three by process id. Without the manager the tests skip.
#include "DesktopSession.h"
#include "TestResult.h"

#include "Fonts.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    using namespace tumblo::test;
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--wm=", 5) == 0
            && !WindowManagerFromName(QString::fromLocal8Bit(argv[i] + 5), SessionManager())) {
            std::fprintf(stderr, "unknown window manager %s\n", argv[i] + 5);
            return 2;
        }
    }
    const QString manager = WindowManagerProgram(SessionManager());
    // Some cases belong to one manager: openbox's title-bar boxes, KWin's minimising of a dialog.
    std::string notHere;
    if (SessionManager() != WindowManager::Openbox)
        notHere += ":DesktopFrames.*";
    if (SessionManager() != WindowManager::KWin)
        notHere += ":WindowOwners.UnderKWin*";
    if (!notHere.empty()) {
        std::string filter = ::testing::GTEST_FLAG(filter);
        filter += filter.find('-') == std::string::npos ? "-" + notHere.substr(1) : notHere;
        ::testing::GTEST_FLAG(filter) = filter;
    }
    DisplayServer server;
    // The bus first: the test's own application and the game's would otherwise each start one.
    if (!server.startXvfb() || !server.startSessionBus() || !server.startWindowManager(SessionManager()))
        SkipReason() = QStringLiteral("no X server with %1: %2").arg(manager, server.error());
    int result = 0;
    {
        if (SkipReason().isEmpty()) {
            qputenv("DISPLAY", server.display());
            qputenv("QT_QPA_PLATFORM", "xcb");
            qunsetenv("WAYLAND_DISPLAY");
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QApplication app(argc, argv);
        tumblo::InstallProgramFonts();
        if (SkipReason().isEmpty()) {
            // A manager names itself on the root window before its event loop runs, and a window
            // mapped in between can be lost (openbox now and then): ready once a window is framed,
            // each try with a new one. KWin takes seconds.
            bool ready = false;
            for (int attempt = 0; attempt < 6 && !ready; ++attempt) {
                QWidget probe;
                probe.resize(100, 50);
                probe.show();
                ready = managed(probe, 5000);
            }
            if (!ready)
                SkipReason() = manager + QStringLiteral(" did not take the display");
        }
        std::printf("[ desktop  ] window manager: %s%s\n", qPrintable(manager),
                    SkipReason().isEmpty() ? "" : " (not running: tests skip)");
        result = tumblo::test::TestsResult(RUN_ALL_TESTS());
    }
    server.stop();
    return result;
}
