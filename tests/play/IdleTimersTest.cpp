// SPDX-License-Identifier: GPL-3.0-or-later
// Timers while nothing moves: none runs before a game, paused, after the end, or with a window open; the banner's ticks.
#include "PlayFixture.h"

#include "CellBoard.h"
#include "CursorBlinkRest.h"
#include "KeyCodes.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <set>

namespace tumblo::test {
namespace {

// Every timer registered for an object of the program's: its windows with everything in them,
// and the application's own objects. Qt's timers count as much as the game's.
QStringList activeTimers()
{
    std::set<QObject *> objects;
    const auto add = [&objects](QObject *root) {
        objects.insert(root);
        for (QObject *child : root->findChildren<QObject *>())
            objects.insert(child);
    };
    for (QWidget *window : QApplication::topLevelWidgets())
        add(window);
    for (QWindow *window : QGuiApplication::allWindows())
        add(window);
    add(qApp);
    QStringList found;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (QObject *object : objects)
        for (const auto &timer : dispatcher->registeredTimers(object))
            found << QStringLiteral("%1 \"%2\" in %3, every %4 ms")
                         .arg(QString::fromLatin1(object->metaObject()->className()),
                              object->objectName(),
                              QString::fromLatin1(object->parent()
                                                      ? object->parent()->metaObject()->className()
                                                      : "nothing"))
                         .arg(timer.interval);
    return found;
}

std::string listed(const QStringList &timers) { return timers.join(u'\n').toStdString(); }

class IdleTimersTest : public PlayTest {
protected:
    // The text cursors' rest shortened, so that a test does not wait 10 s for it.
    IdleTimersTest() { CursorBlinkRest::setRestMsForTesting(300); }
    ~IdleTimersTest() override { CursorBlinkRest::setRestMsForTesting(0); }

    // Runs the event loop a little, so that what a state leaves behind has come in.
    static void settle() { QTest::qWait(30); }

    // Every window open during code is looked at, then closed; returns what each had running.
    // A text field's cursor blinks for a while first: restMs is how long it may.
    QStringList timersInWindows(int windows, const std::function<void()> &code, int restMs = 0)
    {
        QStringList found;
        int seen = 0;
        AnswerModals(&form(), windows, [&](QWidget *modal) {
            ++seen;
            settle();
            static_cast<void>(QTest::qWaitFor([] { return activeTimers().isEmpty(); }, restMs));
            for (const QString &timer : activeTimers())
                found << QString::fromLatin1(modal->metaObject()->className()) + ": " + timer;
            modal->close();
        });
        code();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen == windows; }, 10000))
            << seen << " of " << windows << " windows seen";
        return found;
    }

    // The fall timer's own ticks, run by hand, until the game has ended.
    void playToTheEnd()
    {
        for (int tick = 0; tick < 6 && game().GameOver == 0; ++tick)
            form().Timer1Timer();
    }
};

TEST_F(IdleTimersTest, NoneBeforeAGameWhilePausedOrAfterTheEnd)
{
    startUp();
    settle();
    EXPECT_EQ(listed(activeTimers()), "") << "before the first game";

    startGame();
    form().SpeedButton1Click();
    settle();
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续"));
    EXPECT_EQ(listed(activeTimers()), "") << "paused";

    // Paused with the banner up: the banner counts down, then nothing is left.
    form().N1Click();
    form().SpeedButton1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().BannerTicks == 100; }, 10000));
    settle();
    EXPECT_EQ(listed(activeTimers()), "") << "paused, the banner gone";

    form().SpeedButton1Click();
    blockTheWell();
    // The name box (the score beats the empty record file), its cursor left to rest, and the
    // records window.
    const QStringList inWindows = timersInWindows(2, [&] { playToTheEnd(); }, 30000);
    EXPECT_EQ(listed(inWindows), "") << "the windows of the end of a game";
    ASSERT_EQ(game().GameOver, 1);
    settle();
    EXPECT_EQ(listed(activeTimers()), "") << "after the end";
}

TEST_F(IdleTimersTest, NoneWhileAWindowOfTheMenuIsOpenOverAGame)
{
    startGame();
    // Each command's window over a running game, the piece then held where it is.
    for (const auto command : {&TForm1::S1Click, &TForm1::T1Click, &TForm1::B1Click,
                               &TForm1::C2Click, &TForm1::A2Click, &TForm1::C1Click,
                               &TForm1::A1Click}) {
        const QStringList found = timersInWindows(1, [&] { (form().*command)(); });
        EXPECT_EQ(listed(found), "");
    }
    EXPECT_TRUE(form().Timer1->isEnabled());
}

TEST_F(IdleTimersTest, AKeyReleaseHeldBackAsAWindowOpensWaitsWithoutATimer)
{
    startGame();
    // Left pressed and released through the window: the release waits its grace time.
    QTest::keyPress(&form(), Qt::Key_Left);
    QTest::keyRelease(&form(), Qt::Key_Left);
    const QStringList found = timersInWindows(1, [&] { form().C1Click(); });
    EXPECT_EQ(listed(found), "");
    // Judged once the window has gone: the key counts as released.
    EXPECT_TRUE(QTest::qWaitFor([&] { return game().LeftHeld == 0; }, 10000));
    EXPECT_FALSE(form().Timer2->isEnabled());
}

TEST_F(IdleTimersTest, TheBannerStaysFourteenTicksOfItsCountdownThenTheCountdownRests)
{
    startUp();
    QSignalSpy ticks(form().Timer4, &ChangeTimer::timeout);
    form().SpeedButton1Click();
    ASSERT_TRUE(form().Timer4->isEnabled());
    // The first tick where a 100 ms timer started with the window would have its next one.
    EXPECT_LE(form().Timer4->remainingMs(), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().BannerTicks == 100; }, 20000));
    EXPECT_EQ(ticks.count(), 14);
    EXPECT_FALSE(form().Cells->bannerVisible());
    EXPECT_FALSE(form().Timer4->isEnabled());

    // A level rise brings the banner back, with the count running again.
    form().StartLevelBanner();
    EXPECT_TRUE(form().Timer4->isEnabled());
    EXPECT_TRUE(form().Cells->bannerVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().BannerTicks == 100; }, 20000));
    EXPECT_EQ(ticks.count(), 28);
}

} // namespace
} // namespace tumblo::test
