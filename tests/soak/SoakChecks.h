// SPDX-License-Identifier: GPL-3.0-or-later
// The invariants the soak checks on the engine after every operation.
#pragma once

#include "Game.h"

#include <string>

namespace soak {

// What the checker expects from the moves it has seen: the tally that the score and level must match.
struct Tally {
    std::int64_t score = 0;
    std::int64_t lines = 0;
    bool pieceDrawn = false; // false while the first piece waits, undrawn, above its entry
};

// Returns an empty text when every invariant holds, otherwise what broke.
std::string CheckInvariants(const tumblo::Game &game, const Tally &tally);

} // namespace soak
