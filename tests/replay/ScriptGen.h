// SPDX-License-Identifier: GPL-3.0-or-later
// Random game scripts for the cross-check: settings, a placing bot, and noise moves.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace replaytest {

std::vector<std::string> GenerateScript(std::mt19937_64 &gen);

} // namespace replaytest
