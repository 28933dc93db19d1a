// SPDX-License-Identifier: GPL-3.0-or-later
// Entry, gravity, locking, game over, row clearing, the row bonus and the level.
#include "EngineFixture.h"

namespace enginetest {
namespace {

using Calls = std::vector<std::string>;

// Checks the fall from a piece's entry to the clearing of rows, mostly by one call of StepDown on
// a hand-made board. SetUpWell lays out the well, Put places the piece and its remembered entry,
// and random numbers are queued where a new piece will be drawn. The results are read from the
// score, the boards and the recorded window calls, whose order matters. ClearFullRowsTest calls
// the clearing step directly, without a falling piece.
struct SpawnCase {
    int type;
    int pieceY;
};

class PlaceAtSpawnTest : public EngineTest, public ::testing::WithParamInterface<SpawnCase> {};

// The top row of blocks lands on row 3 whichever grid row it starts in; nothing is stamped.
TEST_P(PlaceAtSpawnTest, TopBlocksEnterOnTheWellsTopRow)
{
    game.SettledBoard = game.Board = Well({});
    game.CurrentPiece = tumblo::CatalogueShape(GetParam().type);
    game.PlaceAtSpawn();
    EXPECT_EQ(game.PieceX, 7);
    EXPECT_EQ(game.PieceY, GetParam().pieceY);
    EXPECT_EQ(game.SpawnX, 7);
    EXPECT_EQ(game.SpawnY, GetParam().pieceY);
    EXPECT_EQ(Picture(game.Board), Picture(Well({})));
    EXPECT_TRUE(window.calls.empty());
}

// A block in grid row g lies on board row PieceY + g - 1. Shapes whose top block is in grid row 1,
// 2 or 3 therefore need PieceY 3, 2 or 1 to put it on row 3.
INSTANTIATE_TEST_SUITE_P(Rows, PlaceAtSpawnTest,
                         ::testing::Values(SpawnCase{3, 3}, SpawnCase{22, 3}, SpawnCase{1, 2}, SpawnCase{16, 2},
                                           SpawnCase{13, 1}));

// A game of single blocks (type 13) with the next piece ready in slot 1.
class StepTest : public EngineTest {
protected:
    // Call this before Put, because it replaces Board and would wipe a stamped piece. The flags
    // must be set before BuildActiveSet, which leaves type 13 alone in slot 1.
    void SetUpWell(const std::vector<std::string> &rows)
    {
        Enable({13});
        game.BuildActiveSet();
        game.SettledBoard = game.Board = Well(rows);
        game.CurrentSlot = game.NextSlot = 1;
        game.NextPiece = tumblo::CatalogueShape(13);
    }
};

TEST_F(StepTest, FreePieceMovesDownOneRow)
{
    SetUpWell({});
    Put(13, 7, 1, 7, 1);
    game.StepDown();
    EXPECT_EQ(game.PieceY, 2);
    EXPECT_EQ(window.calls, (Calls{"ShowBoard"}));
    EXPECT_EQ(random.draws, 0);
    tumblo::BoardGrid want = Well({});
    // The single block sits at the centre of its grid, two rows and two columns in, so a box at
    // (7, 2) puts it on row 4, column 9.
    want.at(4, 9) = 1;
    EXPECT_EQ(Picture(game.Board), Picture(want));
}

TEST_F(StepTest, BlockedPieceAwayFromEntryLocksScoresAndBringsTheNextIn)
{
    SetUpWell({"#...........", "#..........."});
    game.ActiveScores[1] = 77; // points come from the slot, not from the shape
    game.NextPiece = tumblo::CatalogueShape(3);
    game.NextSlot = 1;
    Put(10, 1, 22, 7, 2); // a vertical three in column 3, resting on the two blocks
    // One number is enough: the waiting piece enters without a draw, and only its successor is
    // drawn.
    random.Add({0.0});
    game.StepDown();
    EXPECT_EQ(window.calls, (Calls{"ShowBoard", "ShowCounters", "ShowNextPiece", "ShowBoard"}));
    EXPECT_EQ(random.draws, 1);
    EXPECT_EQ(game.Score, 77);
    EXPECT_EQ(game.Lines, 0);
    EXPECT_EQ(Picture(game.SettledBoard),
              Picture(Well({"#...........", "#...........", "#...........", "#...........", "#..........."})));
    // The next grid as it stood enters at its own entry row; a fresh one is taken from the drawn slot.
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(3)));
    EXPECT_EQ(Picture(game.NextPiece), Picture(tumblo::CatalogueShape(13)));
    EXPECT_EQ(game.PieceX, 7);
    EXPECT_EQ(game.PieceY, 3);
    EXPECT_EQ(game.SpawnY, 3);
    tumblo::BoardGrid want = game.SettledBoard;
    for (int row = 3; row <= 6; ++row)
        want.at(row, 9) = 1;
    EXPECT_EQ(Picture(game.Board), Picture(want));
}

TEST_F(StepTest, BlockedPieceAtItsEntryEndsTheGameAndChangesNothing)
{
    // 24 rows fill rows 4 to 27 of column 9, so the block entering on row 3 cannot move down even
    // once.
    std::vector<std::string> rows(24, "......#.....");
    SetUpWell(rows);
    Put(13, 7, 1, 7, 1);
    game.Score = 120;
    game.Lines = 3;
    // Copies taken before the step, with the piece already stamped on Board, since the end of the
    // game must leave both boards as they were.
    const tumblo::BoardGrid board = game.Board, settled = game.SettledBoard;
    game.StepDown();
    EXPECT_EQ(window.calls, (Calls{"EndGame"}));
    EXPECT_EQ(random.draws, 0);
    EXPECT_EQ(game.Score, 120);
    EXPECT_EQ(game.Lines, 3);
    EXPECT_EQ(Picture(game.Board), Picture(board));
    EXPECT_EQ(Picture(game.SettledBoard), Picture(settled));
}

TEST_F(StepTest, PieceMovedAsideFromABlockedEntryLocks)
{
    // Columns 8 and 9 are both filled from row 4 down, so the piece is still blocked after its
    // shift to column 8, but no longer at its entry.
    std::vector<std::string> rows(24, ".....##.....");
    SetUpWell(rows);
    Put(13, 7, 1, 7, 1);
    game.LeftHeld = 1;
    game.ShiftPiece();
    EXPECT_EQ(game.PieceX, 6);
    window.calls.clear();
    random.Add({0.0});
    game.StepDown();
    EXPECT_EQ(window.calls, (Calls{"ShowBoard", "ShowCounters", "ShowNextPiece", "ShowBoard"}));
    // The 10 points are for the piece in slot 1 alone; no row is full, so no bonus is added.
    EXPECT_EQ(game.Score, 10);
    EXPECT_EQ(game.SettledBoard.at(3, 8), 1);
}

TEST_F(StepTest, PieceMovedAwayAndBackCountsAsAtItsEntry)
{
    std::vector<std::string> rows(24, ".....###....");
    SetUpWell(rows);
    Put(13, 7, 1, 7, 1);
    game.LeftHeld = 1;
    game.ShiftPiece();
    // The left flag has to be released first, because with both flags held a shift does nothing.
    // The piece then returns to x 7, and the end of the game depends on where it stands, not on
    // whether it has moved.
    game.LeftHeld = 0;
    game.RightHeld = 1;
    game.ShiftPiece();
    window.calls.clear();
    game.StepDown();
    EXPECT_EQ(window.calls, (Calls{"EndGame"}));
    EXPECT_EQ(game.Score, 0);
}

TEST_F(StepTest, PieceEnteringOverABlockLeavesItWholeWhenShiftedAway)
{
    std::vector<std::string> rows(25, "............");
    // With 25 rows, rows[0] is board row 3. The piece covers this settled block on Board, so the
    // shift must bring it back from SettledBoard instead of leaving a gap.
    rows[0] = "......#....."; // row 3, column 9: where the single block enters
    SetUpWell(rows);
    Put(13, 7, 1, 7, 1);
    game.LeftHeld = 1;
    game.ShiftPiece();
    game.StepDown();
    EXPECT_EQ(game.PieceY, 2);
    tumblo::BoardGrid want = Well(rows);
    want.at(4, 8) = 1;
    EXPECT_EQ(Picture(game.Board), Picture(want));
    EXPECT_EQ(Picture(game.SettledBoard), Picture(Well(rows)));
}

TEST_F(StepTest, FourRowsGoAtOnceForTheBonusAndTheRowsAboveDropFour)
{
    SetUpWell({"#..........#", "######.#####", "######.#####", "######.#####", "######.#####"});
    game.ActiveScores[1] = 15;
    // The upright four fills the gap in column 9 on rows 24 to 27 and rests on the floor, so this
    // step locks it and completes four rows.
    Put(3, 7, 24, 7, 3);
    random.Add({0.0});
    game.StepDown();
    EXPECT_EQ(window.calls, (Calls{"HideWellRow 24", "HideWellRow 25", "HideWellRow 26", "HideWellRow 27", "ShowBoard",
                                   "ShowCounters", "ShowNextPiece", "ShowBoard"}));
    EXPECT_EQ(game.Score, 15 + 1350);
    EXPECT_EQ(game.Lines, 4);
    EXPECT_EQ(Picture(game.SettledBoard), Picture(Well({"#..........#"})));
}

TEST_F(StepTest, TwoFullRowsAroundAPartialOneCloseUp)
{
    // The list starts at row 19. The block on row 23, column 9 stops the piece, which fills the
    // gaps in rows 20 and 22. A row that stays drops by the number of full rows below it.
    SetUpWell({"..#.........", "######.#####", "#.#.........", "######.#####", "......#.....", "............",
               "............", "............", "............"});
    game.ActiveScores[1] = 15;
    Put(3, 7, 19, 7, 3); // column 9, rows 19 to 22
    random.Add({0.0});
    game.StepDown();
    EXPECT_EQ(window.calls[0], "HideWellRow 20");
    EXPECT_EQ(window.calls[1], "HideWellRow 22");
    EXPECT_EQ(window.calls[2], "ShowBoard");
    EXPECT_EQ(game.Score, 15 + 150);
    EXPECT_EQ(game.Lines, 2);
    // Row 21 (with the piece's block) ends in row 22; row 19 in row 21.
    EXPECT_EQ(Picture(game.SettledBoard), Picture(Well({"..#...#.....", "#.#...#.....", "......#.....", "............",
                                                         "............", "............", "............"})));
}

struct ClearCase {
    const char *name;
    int fullRows;
    int linesBefore, levelBefore;
    int levelAfter;
    Calls levelCalls; // what follows the HideWellRow calls
};

class ClearFullRowsTest : public EngineTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearFullRowsTest, CountsRowsRaisesTheLevelAndAddsTheBonus)
{
    const ClearCase &c = GetParam();
    // The full rows lie at the bottom under one row with gaps, which must come down to row 27
    // unchanged.
    std::vector<std::string> rows(static_cast<std::size_t>(c.fullRows), "############");
    rows.insert(rows.begin(), "#.#.#.#.#.#.");
    game.Board = Well(rows);
    game.Lines = c.linesBefore;
    game.Level = static_cast<tumblo::Byte>(c.levelBefore);
    // Differs from each interval the cases expect, so a rise that wrote its new interval here
    // would show.
    game.LevelInterval = 1000;
    game.ClearFullRows();
    // Indexed by the number of rows cleared at once; from 50 for one row, each further row triples
    // the bonus.
    const std::int32_t bonus[] = {0, 50, 150, 450, 1350, 4050};
    EXPECT_EQ(game.Score, bonus[c.fullRows]);
    EXPECT_EQ(game.Lines, c.linesBefore + c.fullRows);
    EXPECT_EQ(game.Level, c.levelAfter);
    EXPECT_EQ(game.LevelInterval, 1000); // a rise sets the timer only
    Calls want;
    // Rows are reported from the top down: three full rows give 25, 26 and 27.
    for (int row = 28 - c.fullRows; row <= 27; ++row)
        want.push_back("HideWellRow " + std::to_string(row));
    want.insert(want.end(), c.levelCalls.begin(), c.levelCalls.end());
    EXPECT_EQ(window.calls, want);
    EXPECT_EQ(Picture(game.Board), Picture(Well({"#.#.#.#.#.#."})));
}

// The level rises by one when Lines reaches or passes a multiple of 30: 28 + 3 = 31 passes 30, and
// 29 + 1 reaches it exactly, while 30 + 4 = 34 passes none. The rise adds to the current level and
// is not worked out from Lines, so level 7 becomes 8 at 30 lines. At level 9 passing 60 changes
// nothing and makes no window call.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearFullRowsTest,
    ::testing::Values(ClearCase{"NoRow", 0, 29, 1, 1, {}}, ClearCase{"OneRow", 1, 0, 1, 1, {}},
                      ClearCase{"TwoRows", 2, 0, 1, 1, {}}, ClearCase{"ThreeRowsPast30", 3, 28, 1, 2, {"SetFallInterval 700", "StartLevelBanner 2"}},
                      ClearCase{"FourRowsFrom30", 4, 30, 3, 3, {}},
                      ClearCase{"FiveRowsPast60", 5, 58, 4, 5, {"SetFallInterval 180", "StartLevelBanner 5"}},
                      ClearCase{"RiseToNine", 1, 89, 8, 9, {"SetFallInterval 30", "StartLevelBanner 9"}},
                      ClearCase{"CappedAtNine", 2, 59, 9, 9, {}},
                      ClearCase{"StartLevelCountsFromZero", 1, 29, 7, 8, {"SetFallInterval 60", "StartLevelBanner 8"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace enginetest
