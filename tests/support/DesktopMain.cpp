// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop test programs' entry: starts Xvfb, a session bus and the window manager named on the
// command line (--wm=openbox, --wm=xfwm4, --wm=kwin or --wm=mutter; openbox when none is named),
// on a screen of the size --screen=WIDTHxHEIGHT names (1024x768 when none is), runs the tests on that display once the manager frames windows, and stops all three by process
// id. Without the manager the tests skip.
#include "DesktopSession.h"
#include "TestResult.h"

#include "ProgramSetup.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    using namespace tumblo::test;
    ::testing::InitGoogleTest(&argc, argv);
    DesktopSessionNeeds needs = DesktopNeeds();
    for (int i = 1; i < argc; ++i) {
        // Xvfb takes the last size given for a screen.
        if (std::strncmp(argv[i], "--screen=", 9) == 0)
            needs.xvfbArguments << QStringLiteral("-screen") << QStringLiteral("0")
                                << QString::fromLocal8Bit(argv[i] + 9) + QStringLiteral("x24");
        if (std::strncmp(argv[i], "--wm=", 5) == 0
            && !WindowManagerFromName(QString::fromLocal8Bit(argv[i] + 5), SessionManager())) {
            std::fprintf(stderr, "unknown window manager %s\n", argv[i] + 5);
            return 2;
        }
    }
    for (const auto &[cases, manager] : needs.casesOfOneManager) {
        if (manager != SessionManager())
            ExcludeCases(cases);
    }
    DesktopSession session;
    session.start(needs.xvfbArguments);
    int result = 0;
    {
        // Gone before its display is.
        QApplication app(argc, argv);
        // The program's names and fonts: window managers tell programs apart by their names
        // (KWin's focus rules among them).
        const tumblo::ProgramSetup setup;
        session.awaitManager();
        std::printf("[ desktop  ] window manager: %s%s\n", qPrintable(WindowManagerProgram(SessionManager())),
                    SkipReason().isEmpty() ? "" : " (not running: tests skip)");
        result = TestsResult(RUN_ALL_TESTS());
    }
    session.stop();
    return result;
}
