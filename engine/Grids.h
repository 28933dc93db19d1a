// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-size byte grids and 1-based arrays: the board, the piece grids and the game's tables.
#pragma once

#include <array>
#include <cstdint>

namespace tumblo {

using Byte = std::uint8_t;

// A rows-by-columns grid stored row by row, addressed from (1, 1) like the game's boards.
template <int Rows, int Cols>
struct ByteGrid {
    static constexpr int rows = Rows;
    static constexpr int cols = Cols;
    std::array<Byte, Rows * Cols> cells{};

    Byte &at(int row, int col) { return cells[(row - 1) * Cols + (col - 1)]; }
    Byte at(int row, int col) const { return cells[(row - 1) * Cols + (col - 1)]; }
    bool operator==(const ByteGrid &) const = default;
};

// Board: 29 rows by 16 columns; 0 empty, 1 block, 2 wall.
using BoardGrid = ByteGrid<29, 16>;
// The well, the part of the board inside the walls that the play window shows.
inline constexpr int kTopWellRow = 3;
inline constexpr int kBottomWellRow = 27;
inline constexpr int kLeftWellCol = 3;
inline constexpr int kRightWellCol = 14;
// Piece grid: 5 by 5; 1 block, 0 empty.
using PieceGrid = ByteGrid<5, 5>;

// An array indexed from 1 to N.
template <typename T, int N>
struct Array1 {
    std::array<T, N> items{};

    T &operator[](int i) { return items[i - 1]; }
    const T &operator[](int i) const { return items[i - 1]; }
    static constexpr int size() { return N; }
    bool operator==(const Array1 &) const = default;
};

} // namespace tumblo
