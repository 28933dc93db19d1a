// SPDX-License-Identifier: GPL-3.0-or-later
// The engine tests' doubles and the text pictures of boards and pieces.
#include "EngineFixture.h"

namespace enginetest {

// Turns rows of text into piece and board grids and back, and sets up the game that the engine
// tests share. The grids count from 1 and the strings from 0, hence the shifts by one and by
// three. Tests compare the pictures rather than the grids, so a failure prints both shapes.
tumblo::PieceGrid Piece(const std::vector<std::string> &rows)
{
    tumblo::PieceGrid piece;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            piece.at(r, c) = rows.at(static_cast<std::size_t>(r - 1)).at(static_cast<std::size_t>(c - 1)) == '#' ? 1 : 0;
    return piece;
}

std::string Picture(const tumblo::PieceGrid &piece)
{
    std::string s;
    for (int r = 1; r <= 5; ++r) {
        // A cell that is neither 0 nor 1 shows as '?', so a stray value cannot pass for a block or
        // a gap.
        for (int c = 1; c <= 5; ++c)
            s += piece.at(r, c) == 1 ? '#' : piece.at(r, c) == 0 ? '.' : '?';
        s += '\n';
    }
    return s;
}

tumblo::BoardGrid Well(const std::vector<std::string> &bottomRows)
{
    tumblo::BoardGrid board;
    for (int r = 1; r <= 29; ++r)
        for (int c = 1; c <= 16; ++c)
            board.at(r, c) = (r >= 3 && r <= 27 && c >= 3 && c <= 14) ? 0 : 2;
    // Four rows start at 28 - 4 = 24 and end at 27. An empty list gives 28, so the loop does not
    // run; 25 rows fill the well from row 3.
    const int top = 28 - static_cast<int>(bottomRows.size());
    for (int r = top; r <= 27; ++r)
        for (int c = 3; c <= 14; ++c)
            board.at(r, c) = bottomRows.at(static_cast<std::size_t>(r - top)).at(static_cast<std::size_t>(c - 3)) == '#' ? 1 : 0;
    return board;
}

std::string Picture(const tumblo::BoardGrid &board)
{
    std::string s;
    for (int r = 1; r <= 29; ++r) {
        s += r < 10 ? " " : "";
        s += std::to_string(r) + " ";
        for (int c = 1; c <= 16; ++c) {
            const int v = board.at(r, c);
            s += v == 0 ? '.' : v == 1 ? '#' : v == 2 ? 'W' : '?';
        }
        s += '\n';
    }
    return s;
}

EngineTest::EngineTest()
{
    // The window and random members are already built when this body runs, though they are
    // declared after game.
    game.Attach(&window, &random);
    game.InitStartupState();
    game.FirstGame = 1;
    game.FillCatalogue();
}

void EngineTest::Put(int type, int x, int y, int spawnX, int spawnY)
{
    game.CurrentPiece = tumblo::CatalogueShape(type);
    game.PieceX = static_cast<tumblo::Byte>(x);
    game.PieceY = static_cast<tumblo::Byte>(y);
    game.SpawnX = static_cast<tumblo::Byte>(spawnX);
    game.SpawnY = static_cast<tumblo::Byte>(spawnY);
    game.StampPiece();
}

// Sets the flags only; a test calls BuildActiveSet afterwards to make slots from them.
void EngineTest::Enable(std::initializer_list<int> types)
{
    for (int t = 1; t <= tumblo::kTypeCount; ++t)
        game.PieceTypeEnabled[t] = 0;
    for (int t : types)
        game.PieceTypeEnabled[t] = 1;
}

} // namespace enginetest
