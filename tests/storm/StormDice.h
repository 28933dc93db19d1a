// SPDX-License-Identifier: GPL-3.0-or-later
// The storm's seeded dice, and the game's random source drawn from the same seed.
#pragma once

#include "Random.h"

#include <cstdint>
#include <random>

namespace tumblo::storm {

class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_engine(seed) {}

    // 0 .. n-1.
    int below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint64_t>(n)); }
    // lo .. hi inclusive.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < p; }
    template <typename C>
    auto &pick(C &items) { return items[below(static_cast<int>(std::size(items)))]; }
    std::uint64_t raw() { return m_engine(); }

private:
    std::mt19937_64 m_engine;
};

// The pieces and start rows of every game come from the storm's seed.
class StormRandom final : public RandomSource {
public:
    explicit StormRandom(std::uint64_t seed) : m_engine(seed) {}
    double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

private:
    std::mt19937_64 m_engine;
};

} // namespace tumblo::storm
