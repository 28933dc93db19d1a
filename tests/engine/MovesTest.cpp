// SPDX-License-Identifier: GPL-3.0-or-later
// The player's moves: sideways shifts by the held flags, and quarter turns about the grid's centre.
#include "EngineFixture.h"

namespace enginetest {
namespace {

using Calls = std::vector<std::string>;

class MoveTest : public EngineTest {
protected:
    MoveTest()
    {
        game.BuildActiveSet(); // types 1 to 7, the square in slot 7
        game.SettledBoard = game.Board = Well({});
        game.CurrentSlot = 1;
    }
    void Shift(int left, int right)
    {
        game.LeftHeld = static_cast<tumblo::Byte>(left);
        game.RightHeld = static_cast<tumblo::Byte>(right);
        game.ShiftPiece();
    }
};

struct ShiftCase {
    int left, right;
    int startX, endX;
    bool shown;
};

class ShiftTest : public MoveTest, public ::testing::WithParamInterface<ShiftCase> {};

// A single block: box column x puts it on board column x + 2, so x runs 1 (column 3) to 12 (column 14).
TEST_P(ShiftTest, MovesByTheHeldFlagsWithinTheWalls)
{
    const ShiftCase &c = GetParam();
    Put(13, c.startX, 10, 7, 1);
    Shift(c.left, c.right);
    EXPECT_EQ(game.PieceX, c.endX);
    EXPECT_EQ(game.PieceY, 10);
    EXPECT_EQ(window.calls, c.shown ? Calls{"ShowBoard"} : Calls{});
    tumblo::BoardGrid want = Well({});
    want.at(12, c.endX + 2) = 1;
    EXPECT_EQ(Picture(game.Board), Picture(want));
}

INSTANTIATE_TEST_SUITE_P(Flags, ShiftTest,
                         ::testing::Values(ShiftCase{1, 0, 7, 6, true}, ShiftCase{0, 1, 7, 8, true},
                                           ShiftCase{1, 1, 7, 7, false}, ShiftCase{0, 0, 7, 7, false},
                                           ShiftCase{1, 0, 1, 1, false}, ShiftCase{0, 1, 12, 12, false},
                                           ShiftCase{0, 1, 11, 12, true}));

TEST_F(MoveTest, ShiftIntoASettledBlockIsRefused)
{
    game.SettledBoard = game.Board = Well({"........#...", "............"});
    Put(10, 8, 23, 7, 2); // column 10, rows 24 to 26; the block is in column 11, row 26
    Shift(0, 1);
    EXPECT_EQ(game.PieceX, 8);
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(MoveTest, FirstPieceAboveItsEntryRefusesEveryShift)
{
    random.Add({0.3, 0.0, 0.0, 0.0}); // pending slot 3: the straight four
    game.NewGame();
    game.NewGame();
    ASSERT_EQ(game.PieceY, 2);
    window.calls.clear();
    Shift(1, 0);
    Shift(0, 1);
    EXPECT_EQ(game.PieceX, 7);
    EXPECT_TRUE(window.calls.empty());
    // A turn that clears wall row 2 is made, and draws the piece.
    game.RotateClockwise();
    EXPECT_EQ(window.calls, (Calls{"ShowBoard"}));
    tumblo::BoardGrid want = Well({});
    for (int col = 8; col <= 11; ++col)
        want.at(4, col) = 1;
    EXPECT_EQ(Picture(game.Board), Picture(want));
}

TEST_F(MoveTest, FirstPieceAboveItsEntryTurnsOnlyClearOfWallRowTwo)
{
    random.Add({0.0, 0.0, 0.0, 0.0}); // slot 1: type 1 waits with its top block in row 2
    game.NewGame();
    game.NewGame();
    ASSERT_EQ(game.PieceY, 1);
    window.calls.clear();
    game.RotateClockwise(); // keeps a block in grid row 2
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(1)));
    EXPECT_TRUE(window.calls.empty());
    game.RotateAnticlockwise(); // moves every block down to rows 3 and 4
    EXPECT_EQ(window.calls, (Calls{"ShowBoard"}));
    tumblo::BoardGrid want = Well({});
    want.at(3, 9) = want.at(3, 10) = want.at(4, 8) = want.at(4, 9) = 1;
    EXPECT_EQ(Picture(game.Board), Picture(want));
}

struct TurnCase {
    int type;
    bool clockwise;
    std::vector<std::string> turned;
};

class TurnTest : public MoveTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TurnsAQuarterAboutTheCentre)
{
    const TurnCase &c = GetParam();
    Put(c.type, 6, 10, 7, 1);
    c.clockwise ? game.RotateClockwise() : game.RotateAnticlockwise();
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(Piece(c.turned)));
    EXPECT_EQ(window.calls, (Calls{"ShowBoard"}));
    EXPECT_EQ(game.PieceX, 6);
    EXPECT_EQ(game.PieceY, 10);
    tumblo::Game stamped = game;
    stamped.StampPiece();
    EXPECT_EQ(Picture(game.Board), Picture(stamped.Board));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TurnTest,
    ::testing::Values(TurnCase{3, true, {".....", ".....", ".####", ".....", "....."}},
                      TurnCase{3, false, {".....", ".....", "####.", ".....", "....."}},
                      TurnCase{1, true, {".....", "..##.", ".##..", ".....", "....."}},
                      TurnCase{1, false, {".....", ".....", "..##.", ".##..", "....."}},
                      TurnCase{4, true, {".....", ".....", ".###.", ".#...", "....."}},
                      TurnCase{6, false, {".....", "..#..", ".##..", "..#..", "....."}}));

TEST_F(MoveTest, FourTurnsOrOneEachWayGiveBackTheGrid)
{
    for (int type = 1; type <= 25; ++type) {
        game.CurrentSlot = 1;
        Put(type, 6, 10, 7, 1);
        for (int i = 0; i < 4; ++i)
            game.RotateClockwise();
        EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(type))) << "type " << type;
        for (int i = 0; i < 4; ++i)
            game.RotateAnticlockwise();
        EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(type))) << "type " << type;
        game.RotateClockwise();
        game.RotateAnticlockwise();
        EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(type))) << "type " << type;
    }
}

TEST_F(MoveTest, PieceFromTheSquareSlotNeverTurns)
{
    game.CurrentSlot = game.SquareSlot; // slot 7
    Put(3, 6, 10, 7, 1);                // even another shape, put there by the hidden mode
    game.RotateClockwise();
    game.RotateAnticlockwise();
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(3)));
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(MoveTest, SquareUnderAnotherSlotTurnsAndMovesInItsBox)
{
    game.CurrentSlot = 2;
    Put(7, 6, 10, 7, 1);
    game.RotateClockwise();
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(Piece({".....", "..##.", "..##.", ".....", "....."})));
    EXPECT_EQ(window.calls, (Calls{"ShowBoard"}));
}

TEST_F(MoveTest, WithoutTheSquareInPlayEverySlotTurns)
{
    Enable({1, 2, 3});
    game.BuildActiveSet();
    ASSERT_EQ(game.SquareSlot, 0);
    game.CurrentSlot = 3;
    Put(3, 6, 10, 7, 1);
    game.RotateClockwise();
    EXPECT_EQ(window.calls, (Calls{"ShowBoard"}));
}

TEST_F(MoveTest, TurnIntoAWallOrABlockIsRefusedWhole)
{
    Put(3, 1, 10, 7, 1); // the straight four upright in column 3, against the left wall
    const tumblo::BoardGrid before = game.Board;
    game.RotateAnticlockwise(); // would lie in columns 1 to 4
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(3)));
    EXPECT_EQ(Picture(game.Board), Picture(before));
    EXPECT_TRUE(window.calls.empty());

    game.SettledBoard = Well({"..#.........", "............", "............"});
    game.SettledBoard.at(12, 6) = 1; // right next to the centre of the box
    Put(3, 2, 10, 7, 1);
    game.RotateClockwise();
    EXPECT_EQ(Picture(game.CurrentPiece), Picture(tumblo::CatalogueShape(3)));
    EXPECT_TRUE(window.calls.empty());
}

} // namespace
} // namespace enginetest
