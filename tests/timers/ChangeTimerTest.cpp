// The change-only timer and the modal frame built on it.
#include "ChangeTimer.h"
#include "ModalFrame.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using tumblo::ChangeTimer;

namespace {

// Milliseconds from now until the timer's next tick.
qint64 msUntilTick(ChangeTimer &timer)
{
    QElapsedTimer clock;
    clock.start();
    bool fired = false;
    auto connection = QObject::connect(&timer, &ChangeTimer::timeout, [&] { fired = true; });
    while (!fired && clock.elapsed() < 2000)
        QTest::qWait(1);
    QObject::disconnect(connection);
    return clock.elapsed();
}

} // namespace

TEST(ChangeTimer, SettingTheSameStateOrIntervalKeepsTheCountRunning)
{
    ChangeTimer timer(400, true);
    QTest::qWait(100);
    const int before = timer.remainingTime();
    timer.setEnabled(true);
    timer.setInterval(400);
    // Had either call restarted the count, the tick would be a full 400 ms away again. Both
    // readings come from one stretch without events, so no tick can come between them.
    EXPECT_LE(timer.remainingTime(), before);
}

TEST(ChangeTimer, EnablingOrANewIntervalStartsAFullCount)
{
    ChangeTimer timer(200, true);
    QTest::qWait(120);
    timer.setEnabled(false);
    timer.setEnabled(true);
    EXPECT_GE(msUntilTick(timer), 190);

    QTest::qWait(120);
    timer.setInterval(150);
    EXPECT_GE(msUntilTick(timer), 140);
    EXPECT_EQ(timer.interval(), 150);
}

TEST(ChangeTimer, ADisabledTimerKeepsItsNewIntervalAndStaysSilent)
{
    ChangeTimer timer(20, false);
    int ticks = 0;
    QObject::connect(&timer, &ChangeTimer::timeout, [&] { ++ticks; });
    timer.setInterval(10);
    QTest::qWait(60);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(timer.interval(), 10);
}

TEST(ModalFrame, StopsBothTimersWhileOpenAndPutsThemBack)
{
    struct Case {
        bool fall, repeat;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        ChangeTimer timer1(1000, c.fall), timer2(60, c.repeat);
        tumblo::Array1<tumblo::Byte, 2> saved;
        bool ranStopped = false;
        tumblo::RunInModalFrame(timer1, timer2, saved, [&] {
            ranStopped = !timer1.isEnabled() && !timer2.isEnabled();
            EXPECT_EQ(saved[1], c.fall ? 1 : 0);
            EXPECT_EQ(saved[2], c.repeat ? 1 : 0);
        });
        EXPECT_TRUE(ranStopped);
        EXPECT_EQ(timer1.isEnabled(), c.fall);
        EXPECT_EQ(timer2.isEnabled(), c.repeat);
    }
}
