// SPDX-License-Identifier: GPL-3.0-or-later
// How good a placement is for the test bots: the usual weights of rows cleared, height, holes and
// bumpiness, taken on the board as it would stand after the clear. Any board and piece with 1-based
// at(row, column) will do, so the engine's grids and the rules model's cells share it.
#pragma once

#include <cstdlib>

namespace tumblo::test {

// board is a copy: the piece is settled into it at column x, row y, and full rows are cleared.
template <typename Board, typename Piece>
double PlacementValue(Board board, const Piece &piece, int x, int y)
{
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (piece.at(i, j))
                board.at(y + i - 1, x + j - 1) = 1;
    int full = 0;
    for (int row = 3; row <= 27; ++row) {
        bool rowFull = true;
        for (int col = 3; col <= 14 && rowFull; ++col)
            rowFull = board.at(row, col) != 0;
        if (!rowFull)
            continue;
        ++full;
        for (int k = row; k >= 4; --k)
            for (int col = 3; col <= 14; ++col)
                board.at(k, col) = board.at(k - 1, col);
        for (int col = 3; col <= 14; ++col)
            board.at(3, col) = 0;
    }
    int height = 0, holes = 0, bumps = 0, last = -1;
    for (int col = 3; col <= 14; ++col) {
        int row = 3;
        while (row <= 27 && board.at(row, col) == 0)
            ++row;
        const int h = 28 - row;
        height += h;
        bumps += last < 0 ? 0 : std::abs(h - last);
        last = h;
        for (; row <= 27; ++row)
            holes += board.at(row, col) == 0 ? 1 : 0;
    }
    return 0.76 * full - 0.51 * height - 0.36 * holes - 0.18 * bumps;
}

} // namespace tumblo::test
