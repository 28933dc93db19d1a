// The test program: its own X display with a window manager, then the application on it.
#include "DisplayServer.h"
#include "TestResult.h"
#include "XSession.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    tumblo::test::DisplayServer session;
    // A short key repeat delay, so that a held key repeats within the tests' time.
    if (session.startXvfb({QStringLiteral("-ardelay"), QStringLiteral("200"),
                           QStringLiteral("-arinterval"), QStringLiteral("30")})
        && session.startSessionBus() && session.startOpenbox()) {
        tumblo::test::SessionDisplay() = session.display();
        qputenv("DISPLAY", session.display());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("WAYLAND_DISPLAY");
    } else {
        tumblo::test::SessionError() = session.error();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        // Gone before its display is.
        auto app = std::make_unique<QApplication>(argc, argv);
        result = tumblo::test::TestsResult(RUN_ALL_TESTS());
    }
    session.stop();
    return result;
}
