// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in tables: the 25 shapes with their lock points, and the fall interval of each level.
#pragma once

#include "Grids.h"

#include <cstdint>

namespace tumblo {

inline constexpr int kTypeCount = 25;
inline constexpr int kMaxLevel = 9;
inline constexpr int kSquareType = 7;

// The shape of catalogue type 1..25, as the constant table gives it.
PieceGrid CatalogueShape(int type);
// Points scored when a piece of type 1..25 locks.
std::int32_t CatalogueScore(int type);
// Fall interval in milliseconds of level 1..9.
std::uint16_t LevelIntervalOf(int level);

} // namespace tumblo
