// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop test programs' entry: starts Xvfb, a session bus and the window manager named on the
// command line (--wm=openbox, --wm=xfwm4, --wm=kwin or --wm=mutter; openbox when none is named),
// runs the tests on that display once the manager frames windows, and stops all three by process
// id. Without the manager the tests skip.
#include "DesktopSession.h"
#include "TestResult.h"

#include "Fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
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
    const DesktopSessionNeeds needs = DesktopNeeds();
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
        tumblo::InstallProgramFonts();
        session.awaitManager();
        std::printf("[ desktop  ] window manager: %s%s\n", qPrintable(WindowManagerProgram(SessionManager())),
                    SkipReason().isEmpty() ? "" : " (not running: tests skip)");
        result = TestsResult(RUN_ALL_TESTS());
    }
    session.stop();
    return result;
}
