// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up values, the built-in tables and the building of the set of types in play.
#include "EngineFixture.h"

#include "Catalogue.h"

namespace enginetest {
namespace {

using tumblo::CatalogueShape;

// Checks the game's state before any game has begun, the built-in shapes and points, and how
// BuildActiveSet packs the enabled types into numbered slots. The catalogue is compared with a
// table written out here, while the slot tests take CatalogueShape and CatalogueScore as their
// reference, so a wrong catalogue entry shows up in the catalogue test and not in theirs. Each
// test works on the fixture's own game; the window's call list and the draw count show whether a
// step touched the display or the random numbers.
struct ShapeCase {
    int type;
    std::vector<std::string> rows;
    int points;
};

// Rows run from top to bottom, with # for a block. Type 13 is one block in row 3, column 3, worth
// 10 points; type 7, the square, fills rows 2 and 3 of columns 2 and 3.
const std::vector<ShapeCase> kShapes = {
    {1, {".....", ".#...", ".##..", "..#..", "....."}, 30}, {2, {".....", "...#.", "..##.", "..#..", "....."}, 30},
    {3, {"..#..", "..#..", "..#..", "..#..", "....."}, 15}, {4, {".....", "..#..", "..#..", "..##.", "....."}, 25},
    {5, {".....", "..#..", "..#..", ".##..", "....."}, 25}, {6, {".....", "..#..", ".###.", ".....", "....."}, 20},
    {7, {".....", ".##..", ".##..", ".....", "....."}, 15}, {8, {".....", ".#.#.", ".###.", ".....", "....."}, 30},
    {9, {".....", "..#..", ".###.", "..#..", "....."}, 25}, {10, {".....", "..#..", "..#..", "..#..", "....."}, 15},
    {11, {".....", "..#..", "..#..", ".....", "....."}, 15}, {12, {".....", "..#..", ".##..", ".....", "....."}, 15},
    {13, {".....", ".....", "..#..", ".....", "....."}, 10}, {14, {"..#..", "..#..", "..#..", "..##.", "....."}, 30},
    {15, {"..#..", "..#..", "..#..", ".##..", "....."}, 30}, {16, {".....", ".###.", ".###.", ".###.", "....."}, 20},
    {17, {".....", ".#...", ".###.", "...#.", "....."}, 35}, {18, {".....", "...#.", ".###.", ".#...", "....."}, 35},
    {19, {"..#..", ".###.", "..#..", ".###.", "..#.."}, 45}, {20, {"..#..", "..##.", "..#..", "..##.", "..#.."}, 40},
    {21, {"..#..", "..#..", "..#..", "..#..", "..#.."}, 15}, {22, {"..#..", "..#..", "#####", "..#..", "..#.."}, 35},
    {23, {"..#..", "..#..", ".###.", "..#..", "..#.."}, 30}, {24, {".....", ".#.#.", ".###.", ".#.#.", "....."}, 35},
    {25, {".....", ".###.", ".#.#.", ".#.#.", "....."}, 35},
};

TEST_F(EngineTest, StartupValuesAreThoseOfThePlayWindowsCreation)
{
    EXPECT_EQ(game.BannerTicks, 100);
    EXPECT_EQ(game.CheatMode, 0);
    EXPECT_EQ(game.CodePos, 0);
    EXPECT_EQ(game.CheckBoxListPending, 1);
    // Types 1 to 7 start in play and 8 to 25 do not. Both arrays are checked, so a default changed
    // in only one of them fails here.
    for (int t = 1; t <= 25; ++t) {
        EXPECT_EQ(game.ChosenTypes[t], t <= 7 ? 1 : 0) << "type " << t;
        EXPECT_EQ(game.PieceTypeEnabled[t], t <= 7 ? 1 : 0) << "type " << t;
    }
    EXPECT_EQ(game.ChosenSet, (tumblo::Array1<tumblo::Byte, 3>{{1, 0, 0}}));
    EXPECT_EQ(game.StartLevel, 1);
    EXPECT_EQ(game.StartRows, 0);
    EXPECT_EQ(game.SoftDropInterval, 30);
    EXPECT_EQ(game.Paused, 1);
    // One sum stands for five flags: as long as none is negative, 0 means that all are clear.
    EXPECT_EQ(game.DownHeld + game.LeftHeld + game.RightHeld + game.PauseKeyHeld + game.RepeatOn, 0);
    // FirstGame is still 1 because NewGame has not run. The first NewGame clears it, sets GameOver
    // to 1 and leaves its drawn slot in PendingSlot.
    EXPECT_EQ(game.FirstGame, 1);
    EXPECT_EQ(game.GameOver, 0);
    EXPECT_EQ(game.PendingSlot, 0);
    EXPECT_EQ(game.TimersBeforeDialog, (tumblo::Array1<tumblo::Byte, 2>{}));
    // This array counts from 0 but LevelIntervals from 1, hence level - 1 below: level 4 is
    // compared with intervals[3], 250.
    const std::uint16_t intervals[] = {1000, 700, 400, 250, 180, 140, 100, 60, 30};
    for (int level = 1; level <= 9; ++level)
        EXPECT_EQ(game.LevelIntervals[level], intervals[level - 1]) << "level " << level;
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(random.draws, 0);
}

TEST_F(EngineTest, CatalogueHoldsTheTwentyFiveShapesAndTheirPoints)
{
    for (const ShapeCase &c : kShapes) {
        EXPECT_EQ(Picture(game.PieceCatalogue[c.type]), Picture(Piece(c.rows))) << "type " << c.type;
        EXPECT_EQ(game.TypeScores[c.type], c.points) << "type " << c.type;
        // Every shape has a block in its middle row and middle column, which keeps blocks off the board's edge.
        bool row3 = false, col3 = false;
        // One loop walks both lines: at(3, k) along the middle row and at(k, 3) down the middle
        // column. Type 13 meets both at k = 3 with its single block.
        for (int k = 1; k <= 5; ++k) {
            row3 = row3 || game.PieceCatalogue[c.type].at(3, k) == 1;
            col3 = col3 || game.PieceCatalogue[c.type].at(k, 3) == 1;
        }
        EXPECT_TRUE(row3 && col3) << "type " << c.type;
    }
}

// Slots count from 1, so slotTypes[0] is the type expected in slot 1. squareSlot is the slot that
// holds type 7, or 0 when the square is not in play.
struct SetCase {
    const char *name;
    std::vector<int> bytes; // PieceTypeEnabled[1..n], the rest 0
    std::vector<int> slotTypes;
    int squareSlot;
};

class BuildActiveSetTest : public EngineTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(BuildActiveSetTest, SlotsHoldTheTypesInPlayInOrder)
{
    const SetCase &c = GetParam();
    // All 25 bytes are written because types 1 to 7 are enabled at start-up; a short list would
    // otherwise leave some of them on.
    for (int t = 1; t <= 25; ++t)
        game.PieceTypeEnabled[t] = static_cast<tumblo::Byte>(t <= static_cast<int>(c.bytes.size()) ? c.bytes[t - 1] : 0);
    game.BuildActiveSet();
    ASSERT_EQ(game.ActiveCount, c.slotTypes.size());
    for (std::size_t slot = 1; slot <= c.slotTypes.size(); ++slot) {
        const int type = c.slotTypes[slot - 1];
        EXPECT_EQ(Picture(game.ActiveShapes[static_cast<int>(slot)]), Picture(CatalogueShape(type))) << "slot " << slot;
        EXPECT_EQ(game.ActiveScores[static_cast<int>(slot)], tumblo::CatalogueScore(type)) << "slot " << slot;
    }
    EXPECT_EQ(game.SquareSlot, c.squareSlot);
    EXPECT_TRUE(window.calls.empty());
}

// Types left out close the gap: in Fourteen type 9 is off, so type 10 takes slot 9. In
// SquareAmongOthers types 3, 7 and 13 take slots 1, 2 and 3, which puts the square in slot 2. In
// the last case only bytes 3 and 5 equal 1; type 7 holds 128, so it does not count and the square
// slot is 0.
INSTANTIATE_TEST_SUITE_P(
    Sets, BuildActiveSetTest,
    ::testing::Values(SetCase{"Seven", {1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7}, 7},
                      SetCase{"Fourteen", {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1},
                              {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}, 7},
                      SetCase{"SingleType", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {19}, 0},
                      SetCase{"NoSquare", {1, 1, 1, 1, 1, 1, 0, 1}, {1, 2, 3, 4, 5, 6, 8}, 0},
                      SetCase{"SquareAmongOthers", {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, {3, 7, 13}, 2},
                      SetCase{"OnlyExactlyOneCounts", {2, 255, 1, 0, 1, 3, 128}, {3, 5}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// BuildActiveSet rewrites slots 1 to ActiveCount and leaves those above as they were. NewGame
// depends on this when a pending slot lies above the new count: the piece keeps its old shape and
// score.
TEST_F(EngineTest, ShrinkingTheSetKeepsTheOldSlotsAboveTheNewCount)
{
    Enable({1, 2, 3, 4, 5, 6, 7});
    game.BuildActiveSet();
    Enable({13, 22});
    game.BuildActiveSet();
    EXPECT_EQ(game.ActiveCount, 2);
    // The square's shape still lies in slot 7, but that slot is out of play, so SquareSlot must go
    // back to 0.
    EXPECT_EQ(game.SquareSlot, 0);
    EXPECT_EQ(Picture(game.ActiveShapes[1]), Picture(CatalogueShape(13)));
    EXPECT_EQ(Picture(game.ActiveShapes[2]), Picture(CatalogueShape(22)));
    // The first set put type n in slot n, so the slot number serves as the type here.
    for (int slot = 3; slot <= 7; ++slot) {
        EXPECT_EQ(Picture(game.ActiveShapes[slot]), Picture(CatalogueShape(slot))) << "slot " << slot;
        EXPECT_EQ(game.ActiveScores[slot], tumblo::CatalogueScore(slot)) << "slot " << slot;
    }
    // Neither set reached slot 8, so its score is still 0.
    EXPECT_EQ(game.ActiveScores[8], 0);
}

} // namespace
} // namespace enginetest
