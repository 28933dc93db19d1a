// SPDX-License-Identifier: GPL-3.0-or-later
// A simple player for the soak: picks a turn and a column, greedily or at random, then plays it out.
#pragma once

#include "Game.h"

#include <random>

namespace soak {

struct Target {
    int turns = 0; // quarter turns still to make
    bool clockwise = true;
    int x = 7; // the box column to reach
};

// Chooses where the current piece should go; skill is the chance of a greedy choice.
Target ChooseTarget(const tumblo::Game &game, double skill, std::mt19937_64 &gen);

} // namespace soak
