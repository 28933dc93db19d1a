// SPDX-License-Identifier: GPL-3.0-or-later
// The change-only timer, the phase of a timer's ticks, and the modal frame built on the timer.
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
    const int before = timer.remainingMs();
    timer.setEnabled(true);
    timer.setInterval(400);
    // Had either call restarted the count, the tick would be a full 400 ms away again. Both
    // readings come from one stretch without events, so no tick can come between them.
    EXPECT_LE(timer.remainingMs(), before);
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

TEST(ChangeTimer, EnabledAfterAShortFirstIntervalTicksAFullIntervalApartFromThen)
{
    // A long interval, so that only a stall of most of a minute could blur the two.
    ChangeTimer timer(60000, false);
    int ticks = 0;
    QObject::connect(&timer, &ChangeTimer::timeout, [&] { ++ticks; });
    timer.setEnabledAfter(20);
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_LE(timer.remainingMs(), 20);
    // Already on: the count goes on as it was.
    timer.setEnabledAfter(50000);
    EXPECT_LE(timer.remainingMs(), 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 1; }, 10000));
    EXPECT_GT(timer.remainingMs(), 50000);
    EXPECT_EQ(timer.interval(), 60000);

    // Off before its first tick, then on: a full interval.
    timer.setEnabled(false);
    timer.setEnabledAfter(20);
    timer.setEnabled(false);
    timer.setEnabled(true);
    EXPECT_GT(timer.remainingMs(), 50000);
}

TEST(MsToNextTick, WhereATimerTickingSinceTimeZeroTicksNext)
{
    // 0 when a tick falls due now: it comes at once, as a timer's overdue tick would.
    const struct {
        qint64 elapsed;
        int next;
    } cases[] = {{0, 0}, {1, 99}, {37, 63}, {99, 1}, {100, 0}, {101, 99}, {86399999, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(tumblo::MsToNextTick(c.elapsed, 100), c.next);
    }
    EXPECT_EQ(tumblo::MsToNextTick(95, 60), 25);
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
