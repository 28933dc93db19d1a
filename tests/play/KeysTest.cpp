// SPDX-License-Identifier: GPL-3.0-or-later
// The key table: presses and releases, held flags, soft drop, the sideways repeat and its timing.
#include "PlayFixture.h"

#include "KeyCodes.h"

#include <QPushButton>

namespace tumblo::test {
namespace {

class KeysTest : public PlayTest {
protected:
    // A running game with its first piece brought to its entry position.
    void startRunning()
    {
        startGame();
        form().Timer1Timer();
        ASSERT_EQ(game().PieceY, game().SpawnY);
    }
};

TEST_F(KeysTest, PActsOnReleaseOnlyAndOncePerHold)
{
    startUp();
    pressKey(kVkP);
    pressKey(kVkP); // the keyboard's own repeat
    EXPECT_EQ(game().GameOver, 1);
    EXPECT_EQ(game().PauseKeyHeld, 1);
    releaseKey(kVkP);
    EXPECT_EQ(game().GameOver, 0);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
    releaseKey(kVkP); // a second release without a press does nothing
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
    pressKey(kVkP);
    releaseKey(kVkP);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续"));
    EXPECT_EQ(game().Paused, 1);
}

TEST_F(KeysTest, OnlyPActsWhilePlayIsNotRunning)
{
    startUp();
    for (std::uint16_t key : {kVkDown, kVkLeft, kVkRight, kVkCtrl, kVkEnter}) {
        pressKey(key);
        releaseKey(key);
    }
    EXPECT_EQ(game().DownHeld + game().LeftHeld + game().RightHeld + game().CwHeld + game().CcwHeld, 0);
    EXPECT_FALSE(form().Timer2->isEnabled());
}

TEST_F(KeysTest, AReleaseDuringAPauseKeepsTheFlag)
{
    startRunning();
    pressKey(kVkCtrl);
    form().SpeedButton1Click(); // pause
    releaseKey(kVkCtrl);
    EXPECT_EQ(game().CwHeld, 1);
    form().SpeedButton1Click(); // continue
    const PieceGrid before = game().CurrentPiece;
    pressKey(kVkCtrl); // does nothing: still held as far as the game knows
    EXPECT_EQ(game().CurrentPiece, before);
    releaseKey(kVkCtrl);
    EXPECT_EQ(game().CwHeld, 0);
    pressKey(kVkCtrl);
    EXPECT_NE(game().CurrentPiece, before);
}

TEST_F(KeysTest, TurnKeysTurnOncePerPressAndShareTheirFlags)
{
    startRunning();
    const PieceGrid start = game().CurrentPiece;
    pressKey(kVkCtrl);
    const PieceGrid turned = game().CurrentPiece;
    EXPECT_NE(turned, start);
    pressKey(kVkCtrl);
    pressKey(kVkInsert); // shares the flag with Ctrl
    EXPECT_EQ(game().CurrentPiece, turned);
    pressKey(kVkDelete);
    EXPECT_EQ(game().CurrentPiece, start);
    pressKey(kVkEnter);
    EXPECT_EQ(game().CurrentPiece, start);
    releaseKey(kVkInsert);
    releaseKey(kVkEnter);
    EXPECT_EQ(game().CwHeld + game().CcwHeld, 0);
}

TEST_F(KeysTest, HeldArrowShiftsAtOnceThenFromTheSecondRepeatTick)
{
    startRunning();
    const Byte x = game().PieceX;
    pressKey(kVkLeft);
    EXPECT_EQ(game().PieceX, x - 1);
    EXPECT_EQ(game().JustShifted, 1);
    EXPECT_EQ(game().RepeatOn, 1);
    EXPECT_TRUE(form().Timer2->isEnabled());
    pressKey(kVkLeft); // keyboard repeat: nothing
    EXPECT_EQ(game().PieceX, x - 1);

    form().Timer2Timer(); // first tick only clears JustShifted
    EXPECT_EQ(game().PieceX, x - 1);
    EXPECT_EQ(game().JustShifted, 0);
    EXPECT_TRUE(form().Timer2->isEnabled());
    form().Timer2Timer();
    EXPECT_EQ(game().PieceX, x - 2);

    releaseKey(kVkLeft);
    EXPECT_EQ(game().RepeatOn, 0);
    EXPECT_FALSE(form().Timer2->isEnabled());
    form().Timer2Timer();
    EXPECT_EQ(game().PieceX, x - 2);
    EXPECT_FALSE(form().Timer2->isEnabled());
}

TEST_F(KeysTest, LeftAndRightHeldTogetherMoveNeitherWay)
{
    startRunning();
    const Byte x = game().PieceX;
    pressKey(kVkLeft);
    pressKey(kVkRight);
    EXPECT_EQ(game().PieceX, x - 1);
    form().Timer2Timer();
    form().Timer2Timer();
    EXPECT_EQ(game().PieceX, x - 1);
    EXPECT_TRUE(form().Timer2->isEnabled());
    // Releasing either stops the repeat although the other is still held.
    releaseKey(kVkRight);
    EXPECT_FALSE(form().Timer2->isEnabled());
    EXPECT_EQ(game().LeftHeld, 1);
    pressKey(kVkLeft);
    EXPECT_EQ(game().PieceX, x - 1);
}

TEST_F(KeysTest, SoftDropAndTheIntervalItRestores)
{
    startRunning();
    EXPECT_EQ(form().Timer1->interval(), 1000);
    pressKey(kVkLeft);
    pressKey(kVkDown);
    EXPECT_EQ(game().DownHeld, 1);
    EXPECT_FALSE(form().Timer2->isEnabled()); // Down stops the sideways repeat
    EXPECT_EQ(form().Timer1->interval(), 30);
    EXPECT_EQ(game().LevelInterval, 1000);
    // A level rise while Down is held takes the new interval at once...
    form().SetFallInterval(game().LevelIntervals[2]);
    EXPECT_EQ(form().Timer1->interval(), 700);
    // ...and the release puts back the interval taken at the press.
    releaseKey(kVkDown);
    EXPECT_EQ(form().Timer1->interval(), 1000);
    EXPECT_EQ(game().DownHeld, 0);
}

TEST_F(KeysTest, TheBannerHoldsGravityAndRepeatsButNotKeys)
{
    startUp();
    form().SpeedButton1Click();
    const Byte y = game().PieceY;
    form().Timer1Timer();
    EXPECT_EQ(game().PieceY, y);
    EXPECT_TRUE(form().Timer1->isEnabled());
    runBannerOut();
    form().Timer1Timer();
    EXPECT_EQ(game().PieceY, y + 1);

    form().StartLevelBanner();
    const Byte x = game().PieceX;
    pressKey(kVkRight);
    EXPECT_EQ(game().PieceX, x + 1);
    form().Timer2Timer();
    form().Timer2Timer();
    EXPECT_EQ(game().PieceX, x + 1);
}

} // namespace
} // namespace tumblo::test
