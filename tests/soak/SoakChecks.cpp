// SPDX-License-Identifier: GPL-3.0-or-later
// Walls, the board as settled blocks plus the piece, no full settled row, score and level tallies.
#include "SoakChecks.h"

#include <algorithm>

namespace soak {
namespace {

// Checks a game's state against rules worked out separately and returns a text for the first one
// that fails, or an empty text. It goes from the cells to the whole board and then to the
// counters: walls, Board rebuilt from its parts, full rows, and last the score, lines and level
// against the caller's tally. The caller must bring the tally up to date before each check.
bool IsWall(int row, int col) { return row <= 2 || row >= 28 || col <= 2 || col >= 15; }

} // namespace

std::string CheckInvariants(const tumblo::Game &g, const Tally &tally)
{
    for (int row = 1; row <= 29; ++row)
        for (int col = 1; col <= 16; ++col) {
            const int settled = g.SettledBoard.at(row, col);
            // Each comparison works both ways: a wall cell must hold 2 and a well cell must not,
            // on both boards.
            if (IsWall(row, col) != (settled == 2) || IsWall(row, col) != (g.Board.at(row, col) == 2))
                return "wall broken or misplaced at row " + std::to_string(row) + ", column " + std::to_string(col);
            if (settled > 2)
                return "cell value " + std::to_string(settled);
        }

    tumblo::BoardGrid want = g.SettledBoard;
    // Until the first piece has been drawn, Board must equal SettledBoard alone.
    if (tally.pieceDrawn)
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                if (g.CurrentPiece.at(i, j) == 1)
                    want.at(g.PieceY + i - 1, g.PieceX + j - 1) = 1;
    if (!(want == g.Board))
        return "Board is not SettledBoard plus the piece";

    for (int row = 3; row <= 27; ++row) {
        int blocks = 0;
        for (int col = 3; col <= 14; ++col)
            blocks += g.SettledBoard.at(row, col) != 0 ? 1 : 0;
        if (blocks == 12)
            return "settled row " + std::to_string(row) + " is full";
    }

    if (g.Score != tally.score)
        return "Score " + std::to_string(g.Score) + ", lock points and bonuses give " + std::to_string(tally.score);
    if (g.Lines != tally.lines)
        return "Lines " + std::to_string(g.Lines) + ", cleared rows give " + std::to_string(tally.lines);
    // From start level 7, 65 rows give 7 + 2 = 9, and 95 rows would give 10 but are held at 9.
    const std::int64_t level = std::min<std::int64_t>(9, g.StartLevel + tally.lines / 30);
    if (g.Level != level)
        return "Level " + std::to_string(g.Level) + " after " + std::to_string(tally.lines) + " rows from level "
               + std::to_string(g.StartLevel);
    return {};
}

} // namespace soak
