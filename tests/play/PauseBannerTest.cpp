// SPDX-License-Identifier: GPL-3.0-or-later
// Pause and continue by the button and by P, and the level banner's fourteen ticks.
#include "PlayFixture.h"

#include "CellBoard.h"
#include "KeyCodes.h"

#include <QPushButton>

namespace tumblo::test {
namespace {

using PauseBannerTest = PlayTest;

// Checks how a game is started, paused and continued, and how the level banner is counted out, by
// calling the form's handlers directly so that the test and not the clock decides when a tick
// happens. Each test first runs the start-up tick, because the button does nothing before it. The
// first press of the button then starts the game with the banner count at 1, and later presses
// pause and continue it. The count stops at 100, which stands for no banner. The toggle test puts
// the button and the P key through the same steps.
TEST_F(PauseBannerTest, TheBannerStaysForThirteenTicksAndGoesOnTheFourteenth)
{
    startUp();
    form().SpeedButton1Click();
    // The start leaves the count at 1, so tick 1 gives 2 and tick 13 gives 14; the next tick jumps
    // to 100 instead of 15.
    for (int tick = 1; tick <= 13; ++tick) {
        form().Timer4Timer();
        EXPECT_EQ(game().BannerTicks, tick + 1);
        EXPECT_TRUE(form().Cells->bannerVisible());
    }
    form().Timer4Timer();
    EXPECT_EQ(game().BannerTicks, 100);
    EXPECT_FALSE(form().Cells->bannerVisible());
    // Nothing is left to count: the countdown rests until the next banner.
    EXPECT_FALSE(form().Timer4->isEnabled());
}

TEST_F(PauseBannerTest, ANewGameRestartsTheBannerWithTheNewStartLevel)
{
    startUp();
    form().SpeedButton1Click();
    form().Timer4Timer();
    form().Timer4Timer();
    // A game is already running here and its count has reached 3, so the 1 expected below can come
    // only from the restart.
    game().StartLevel = 5;
    form().N1Click();
    EXPECT_EQ(game().BannerTicks, 1);
    EXPECT_EQ(form().Cells->bannerText(), QStringLiteral("5"));
    EXPECT_EQ(form().Timer1->interval(), 180);
}

struct Toggle {
    const char *name;
    // A plain function pointer is enough, since the lambdas given below capture nothing.
    void (*act)(TForm1 &);
};

class PauseToggleTest : public PlayTest, public ::testing::WithParamInterface<Toggle> {};

TEST_P(PauseToggleTest, PausesAndContinues)
{
    startUp();
    // The first toggle starts the prepared game; the second one pauses it.
    GetParam().act(form());
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
    EXPECT_EQ(game().Paused, 0);
    EXPECT_TRUE(form().Timer1->isEnabled());

    GetParam().act(form());
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续"));
    EXPECT_EQ(game().Paused, 1);
    EXPECT_FALSE(form().Timer1->isEnabled());
    // The banner counts down during the pause.
    runBannerOut();
    EXPECT_EQ(game().BannerTicks, 100);

    GetParam().act(form());
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
    EXPECT_EQ(game().Paused, 0);
    EXPECT_TRUE(form().Timer1->isEnabled());
    // Read before the tick, so the check is for one row down from wherever the piece stands.
    const Byte y = game().PieceY;
    form().Timer1Timer();
    EXPECT_EQ(game().PieceY, y + 1);
}

INSTANTIATE_TEST_SUITE_P(
    ButtonAndKey, PauseToggleTest,
    ::testing::Values(Toggle{"Button", [](TForm1 &form) { form.SpeedButton1Click(); }},
                      Toggle{"PKey",
                             [](TForm1 &form) {
                                 // The whole stroke is needed: P acts when it is released, so a
                                 // key down alone would toggle nothing.
                                 std::uint16_t key = kVkP;
                                 form.FormOnKeyDown(key);
                                 form.FormOnKeyUp(key);
                             }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PauseBannerTest, PausingLeavesTheRepeatTimerAlone)
{
    startGame();
    form().Timer1Timer();
    pressKey(kVkRight);
    form().SpeedButton1Click();
    EXPECT_TRUE(form().Timer2->isEnabled());
    // Read after the key press, so the shift made by the press itself is not counted. The two
    // timer ticks together then add one column, not two.
    const Byte x = game().PieceX;
    form().Timer2Timer();
    form().Timer2Timer();
    EXPECT_EQ(game().PieceX, x + 1); // still shifting during the pause
}

} // namespace
} // namespace tumblo::test
