// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the play window: held keys let go of, a running game paused, nothing else changed.
#include "PlayFixture.h"

#include "ActiveWindow.h"
#include "KeyCodes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

namespace tumblo::test {
namespace {

enum class Leave { Minimise, Deactivate };

void leave(TForm1 &form, Leave how)
{
    if (how == Leave::Minimise)
        form.showMinimized();
    else
        SetActiveWindow(nullptr); // no window of the program has the keyboard
}

void comeBack(TForm1 &form)
{
    form.showNormal();
    SetActiveWindow(&form);
}

class FocusLossTest : public PlayTest, public ::testing::WithParamInterface<Leave> {
protected:
    int heldFlags()
    {
        return game().DownHeld + game().LeftHeld + game().RightHeld + game().CwHeld
               + game().CcwHeld + game().PauseKeyHeld;
    }
};

TEST_P(FocusLossTest, HeldKeysAreLetGoAndARunningGamePausesForGood)
{
    startGame();
    form().Timer1Timer(); // the first piece comes to its entry position
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    const std::uint16_t levelInterval = game().LevelIntervals[game().Level];
    pressKey(kVkDown);
    pressKey(kVkLeft);
    pressKey(kVkCtrl);
    // Right pressed and let go a moment ago: its release is still held back as a possible repeat.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&form(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&form(), &release);
    ASSERT_EQ(game().RightHeld, 1);
    ASSERT_EQ(form().Timer1->interval(), game().SoftDropInterval);

    leave(form(), GetParam());
    EXPECT_EQ(heldFlags(), 0);
    EXPECT_EQ(game().RepeatOn, 0);
    EXPECT_FALSE(form().Timer2->isEnabled());
    EXPECT_EQ(form().Timer1->interval(), levelInterval);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续"));
    EXPECT_EQ(game().Paused, 1);
    EXPECT_FALSE(form().Timer1->isEnabled());

    comeBack(form());
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续"));
    // Continuing, the keys act on their first press.
    form().SpeedButton1Click();
    const int x = game().PieceX;
    pressKey(kVkLeft);
    EXPECT_EQ(game().PieceX, x - 1);
}

TEST_P(FocusLossTest, NothingChangesWhilePlayIsNotRunning)
{
    struct Case {
        const char *name;
        std::function<void()> setUp;
        const char *caption;
    };
    const Case cases[] = {
        {"waiting", [this] { startUp(); }, "开始"},
        {"paused", [this] { startGame(); form().SpeedButton1Click(); }, "继续"},
        {"over",
         [this] {
             startGame();
             AcceptModals(&form(), 1); // the records
             form().EndGame();
         },
         "开始"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp();
        // As a window manager does once the records, a window of the play window's, have closed.
        SetActiveWindow(&form());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        const Byte gameOver = game().GameOver;
        // P held as the player leaves: letting go elsewhere neither starts nor continues a game.
        pressKey(kVkP);
        leave(form(), GetParam());
        EXPECT_EQ(game().PauseKeyHeld, 0);
        EXPECT_EQ(form().SpeedButton1->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(game().GameOver, gameOver);
        EXPECT_EQ(game().Paused, 1);
        comeBack(form());
        releaseKey(kVkP);
        EXPECT_EQ(form().SpeedButton1->text(), QString::fromUtf8(c.caption));
    }
}

TEST_P(FocusLossTest, AWindowOfTheGameOpenIsNoLeave)
{
    startGame();
    pressKey(kVkDown);
    AnswerModals(&form(), 1, [this](QWidget *modal) {
        leave(form(), GetParam());
        modal->close();
    });
    form().S1Click();
    comeBack(form());
    EXPECT_EQ(game().DownHeld, 1);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusLossTest,
                         ::testing::Values(Leave::Minimise, Leave::Deactivate),
                         [](const ::testing::TestParamInfo<Leave> &info) {
                             return info.param == Leave::Minimise ? "Minimise" : "Deactivate";
                         });

} // namespace
} // namespace tumblo::test
