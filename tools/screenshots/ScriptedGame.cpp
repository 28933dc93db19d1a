// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot player: plans each piece on a copy of the settled board, then plays the keys.
#include "ScriptedGame.h"

#include "KeyCodes.h"
#include "TForm1.h"

#include <algorithm>
#include <limits>

namespace tumblo::shots {
namespace {

// Turns the 5 by 5 grid about its centre cell (3, 3), which stays put. The left middle cell (3, 1)
// lands at the top middle (1, 3). plan relies on this matching what one Ctrl tap does to the real
// piece.
PieceGrid turnedClockwise(const PieceGrid &piece)
{
    PieceGrid turned;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            turned.at(r, c) = piece.at(6 - c, r);
    return turned;
}

// x and y place the grid's cell (1, 1), not the piece's first block, so they may lie outside the
// board as long as the filled cells do not.
bool collides(const BoardGrid &board, const PieceGrid &piece, int x, int y)
{
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            if (piece.at(i, j) == 0)
                continue;
            const int row = y + i - 1;
            const int col = x + j - 1;
            // The range tests must come before board.at, which is then reached only with a row and
            // column on the board.
            if (row < 1 || row > BoardGrid::rows || col < 1 || col > BoardGrid::cols
                || board.at(row, col) != 0)
                return true;
        }
    return false;
}

// Lower is better: holes weigh most, then height and roughness; full rows count in favour.
int score(BoardGrid board, const PieceGrid &piece, int x, int y)
{
    // board is a by-value copy, so trial blocks never reach the caller's board. The position must
    // already be free of collisions, as these writes are not range-checked.
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (piece.at(i, j) != 0)
                board.at(y + i - 1, x + j - 1) = 1;
    int full = 0, holes = 0, height = 0, rough = 0, previous = -1;
    for (int r = 3; r <= 27; ++r) {
        bool rowFull = true;
        for (int c = 3; c <= 14; ++c)
            rowFull = rowFull && board.at(r, c) != 0;
        full += rowFull ? 1 : 0;
    }
    // An empty column keeps top at 28, giving height 0 and no holes. A square on an empty well
    // costs 2 * 4 + 2 = 10 against the side wall but 2 * 4 + 4 = 12 away from both walls, so the
    // wall wins.
    for (int c = 3; c <= 14; ++c) {
        int top = 28;
        for (int r = 27; r >= 3; --r)
            if (board.at(r, c) != 0)
                top = r;
        const int columnHeight = 28 - top;
        for (int r = top; r <= 27; ++r)
            holes += board.at(r, c) == 0 ? 1 : 0;
        height += columnHeight;
        if (previous >= 0)
            rough += std::abs(columnHeight - previous);
        previous = columnHeight;
    }
    return 40 * holes + 2 * height + rough - 30 * full;
}

// Press and release each get their own copy of the key code, so a handler that changes its
// argument cannot affect the other.
void tap(TForm1 &form, std::uint16_t key)
{
    std::uint16_t down = key;
    form.FormOnKeyDown(down);
    std::uint16_t up = key;
    form.FormOnKeyUp(up);
}

struct Plan {
    int turns = 0;
    int x = 0;
};

// Tries up to four turns and every column, in the order the keys will be played: all turns first,
// then sideways steps, then the drop. Returns {0, 0} if the piece already collides where it
// stands.
Plan plan(const Game &g)
{
    Plan best;
    int bestScore = std::numeric_limits<int>::max();
    PieceGrid piece = g.CurrentPiece;
    for (int turns = 0; turns < 4; ++turns) {
        if (turns > 0) {
            if (g.CurrentSlot == g.SquareSlot)
                break;
            piece = turnedClockwise(piece);
        }
        // Turns are tapped one at a time, so a blocked turn also rules out the ones after it.
        if (collides(g.SettledBoard, piece, g.PieceX, g.PieceY))
            break;
        for (int x = 1; x <= BoardGrid::cols; ++x) {
            // Reachable by single steps at the current height.
            bool reachable = true;
            for (int step = g.PieceX; step != x && reachable; step += x > g.PieceX ? 1 : -1)
                reachable = !collides(g.SettledBoard, piece, step + (x > g.PieceX ? 1 : -1), g.PieceY);
            if (!reachable)
                continue;
            int y = g.PieceY;
            // Ends at the floor at the latest, because a filled cell below the last row counts as
            // a collision.
            while (!collides(g.SettledBoard, piece, x, y + 1))
                ++y;
            const int value = score(g.SettledBoard, piece, x, y);
            // The strict comparison keeps the first of equal scores: fewer turns, then the smaller
            // x.
            if (value < bestScore) {
                bestScore = value;
                best = {turns, x};
            }
        }
    }
    return best;
}

// One gravity step through the fall timer's handler; false once the piece has locked.
bool fallStep(TForm1 &form)
{
    // A step that does not increase PieceY is taken as the lock.
    const int before = form.game.PieceY;
    form.Timer1Timer();
    return form.game.PieceY > before;
}

} // namespace

bool PlayScriptedGame(TForm1 &form, int pieces)
{
    Game &g = form.game;
    for (int piece = 0; piece < pieces && g.GameOver == 0; ++piece) {
        // Bring the piece two rows into the well, where it has room to turn.
        for (int i = 0; i < 3; ++i)
            fallStep(form);
        const Plan p = plan(g);
        for (int t = 0; t < p.turns; ++t)
            tap(form, kVkCtrl);
        // Stops when a tap leaves PieceX unchanged; otherwise a blocked piece would loop forever.
        while (g.PieceX != p.x) {
            const Byte before = g.PieceX;
            tap(form, p.x < g.PieceX ? kVkLeft : kVkRight);
            if (g.PieceX == before)
                break;
        }
        const bool last = piece + 1 == pieces;
        // The last piece gets at most six more steps, so it can stay in the air; for the others 40
        // is only a ceiling, and the lock ends the loop.
        for (int i = 0; i < (last ? 6 : 40) && fallStep(form); ++i) {
        }
    }
    return g.GameOver == 0;
}

} // namespace tumblo::shots
