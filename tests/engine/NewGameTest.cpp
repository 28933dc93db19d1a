// SPDX-License-Identifier: GPL-3.0-or-later
// New game preparation: the start-up run, a started game, the first slot, start rows and the draws.
#include "EngineFixture.h"

#include <cmath>

namespace enginetest {
namespace {

using Calls = std::vector<std::string>;

TEST_F(EngineTest, FirstRunPreparesWithoutStartingAGame)
{
    game.StartLevel = 4;
    random.Add({0.5, 0.1}); // slots 4 and 1 of seven
    game.NewGame();
    EXPECT_EQ(window.calls, (Calls{"NamePieceSet 任天堂型", "ShowCounters", "SetFallInterval 250", "ShowFirstPiece"}));
    EXPECT_EQ(random.draws, 2);
    EXPECT_EQ(game.CurrentSlot, 4);
    EXPECT_EQ(game.NextSlot, 1);
    EXPECT_EQ(game.PendingSlot, 4);
    EXPECT_EQ(game.FirstGame, 0);
    EXPECT_EQ(game.GameOver, 1);
    EXPECT_EQ(game.Paused, 1);
    EXPECT_EQ(game.BannerTicks, 100);
    EXPECT_EQ(game.Level, 4);
    EXPECT_EQ(game.LevelInterval, 250);
    EXPECT_EQ(game.Score + game.Lines, 0);
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(4)));
    EXPECT_EQ(Picture(game.NextPiece), Picture(tumblo::CatalogueShape(1)));
    // One row above its entry and not stamped.
    EXPECT_EQ(game.SpawnX, 7);
    EXPECT_EQ(game.SpawnY, 2);
    EXPECT_EQ(game.PieceX, 7);
    EXPECT_EQ(game.PieceY, 1);
    EXPECT_EQ(Picture(game.Board), Picture(Well({})));
    EXPECT_EQ(Picture(game.SettledBoard), Picture(Well({})));
}

TEST_F(EngineTest, StartedGameUsesThePendingSlotAndStartsPlay)
{
    random.Add({0.5, 0.1});
    game.NewGame();
    window.calls.clear();
    game.StartLevel = 9;
    random.Add({0.0, 0.99}); // the first draw is overruled by the pending slot 4
    game.NewGame();
    EXPECT_EQ(window.calls, (Calls{"NamePieceSet 任天堂型", "ShowCounters", "SetFallInterval 30", "ShowFirstPiece",
                                   "MarkPlayRunning", "StartLevelBanner 9", "ShowNextPiece", "ShowBoard",
                                   "StartFallTimer"}));
    EXPECT_EQ(random.draws, 4);
    EXPECT_EQ(game.CurrentSlot, 4);
    EXPECT_EQ(game.NextSlot, 7);
    EXPECT_EQ(game.PendingSlot, 0);
    EXPECT_EQ(game.GameOver, 0);
    EXPECT_EQ(game.Paused, 0);
    EXPECT_EQ(game.PieceY, game.SpawnY - 1);
    EXPECT_EQ(Picture(game.Board), Picture(Well({}))); // the waiting piece is not drawn

    // Later games draw their first slot freely.
    window.calls.clear();
    random.Add({0.0, 0.99});
    game.NewGame();
    EXPECT_EQ(game.CurrentSlot, 1);
    EXPECT_EQ(game.NextSlot, 7);
}

TEST_F(EngineTest, PendingSlotAboveTheNewSetKeepsTheStartupShape)
{
    random.Add({0.99, 0.0}); // slot 7, the square
    game.NewGame();
    Enable({13});
    random.Add({0.5, 0.5});
    game.NewGame();
    EXPECT_EQ(game.ActiveCount, 1);
    EXPECT_EQ(game.CurrentSlot, 7);
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(7)));
    EXPECT_EQ(game.ActiveScores[game.CurrentSlot], 15);
    EXPECT_EQ(Picture(game.NextPiece), Picture(tumblo::CatalogueShape(13)));
}

TEST_F(EngineTest, PendingSlotWithinTheNewSetTakesTheNewShape)
{
    random.Add({0.3, 0.0}); // slot 3 of seven
    game.NewGame();
    Enable({10, 11, 12, 13});
    random.Add({0.0, 0.0});
    game.NewGame();
    EXPECT_EQ(game.CurrentSlot, 3);
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(12)));
}

struct NameCase {
    tumblo::Byte a, b, c;
    std::vector<std::string> names;
};

class SetNameTest : public EngineTest, public ::testing::WithParamInterface<NameCase> {};

// The three flags are tested one after the other: the last set one is the caption left standing.
TEST_P(SetNameTest, NamesEachSetFlagInOrder)
{
    const NameCase &c = GetParam();
    game.ChosenSet[1] = c.a;
    game.ChosenSet[2] = c.b;
    game.ChosenSet[3] = c.c;
    random.Add({0.0, 0.0});
    game.NewGame();
    Calls names;
    for (const std::string &call : window.calls)
        if (call.rfind("NamePieceSet", 0) == 0)
            names.push_back(call.substr(13));
    EXPECT_EQ(names, c.names);
}

INSTANTIATE_TEST_SUITE_P(Flags, SetNameTest,
                         ::testing::Values(NameCase{0, 1, 0, {"手掌机型"}}, NameCase{0, 0, 1, {"自定义型"}},
                                           NameCase{1, 0, 1, {"任天堂型", "自定义型"}}));

TEST_F(EngineTest, NoStartRowsLeaveTheWellEmptyAndDrawOnlyTheSlots)
{
    random.Add({0.0, 0.0});
    game.NewGame();
    EXPECT_EQ(random.draws, 2);
    EXPECT_EQ(Picture(game.Board), Picture(Well({})));
}

TEST_F(EngineTest, StartRowsAreDrawnBottomRowFirstLeftToRightThenRepaired)
{
    game.StartRows = 2;
    // Row 27: a gap in column 3 only; row 26: all empty, so one repair draw (column 3 + 5 = 8).
    random.Add({0.9, 0.8, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    random.AddRepeated(std::nextafter(0.8, 1.0), 12);
    random.Add({5.0 / 12 + 1e-9, 0.0, 0.0});
    game.NewGame();
    EXPECT_EQ(random.draws, 27);
    EXPECT_TRUE(random.queue.empty());
    EXPECT_EQ(Picture(game.SettledBoard), Picture(Well({".....#......", ".###########"})));
}

TEST_F(EngineTest, FullAndEmptyStartRowsGetOneGapOrOneBlock)
{
    game.StartRows = 2;
    random.AddRepeated(0.0, 12);  // row 27 full
    random.AddRepeated(0.95, 12); // row 26 empty
    random.Add({0.5, 0.0});       // repairs: row 27 first (column 9), then row 26 (column 3)
    random.Add({0.0, 0.0});
    game.NewGame();
    EXPECT_EQ(random.draws, 28);
    EXPECT_EQ(Picture(game.Board), Picture(Well({"#...........", "######.#####"})));
}

TEST_F(EngineTest, TwentyStartRowsFillRowsEightToTwentySevenNoneFullNoneEmpty)
{
    game.StartRows = 20;
    random.AddRepeated(0.3, 240);
    for (int row = 0; row < 20; ++row)
        random.Add({row / 20.0});
    random.Add({0.0, 0.0});
    game.NewGame();
    EXPECT_EQ(random.draws, 262);
    for (int row = 3; row <= 27; ++row) {
        int blocks = 0;
        for (int col = 3; col <= 14; ++col)
            blocks += game.Board.at(row, col);
        EXPECT_EQ(blocks, row < 8 ? 0 : 11) << "row " << row;
    }
}

TEST_F(EngineTest, DrawJustBelowOneStaysInRange)
{
    const double top = std::nextafter(1.0, 0.0);
    Enable({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    game.StartRows = 1;
    random.AddRepeated(0.0, 12); // a full row: the repair draws a column
    random.Add({top, top, top});
    game.NewGame();
    EXPECT_EQ(game.ActiveCount, 16);
    EXPECT_EQ(game.CurrentSlot, 16); // r * 16 + 1 rounds to 17 in doubles
    EXPECT_EQ(game.NextSlot, 16);
    EXPECT_EQ(Picture(game.Board), Picture(Well({"###########."})));

    Enable({13});
    game.BuildActiveSet();
    random.Add({top});
    EXPECT_EQ(game.DrawSlot(), 1);
}

} // namespace
} // namespace enginetest
