// SPDX-License-Identifier: GPL-3.0-or-later
// The game's single source of randomness: uniform doubles in [0, 1).
#pragma once

#include <cstdint>
#include <random>

namespace tumblo {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform real r with 0 <= r < 1.
    virtual double Next() = 0;
};

// The game's own generator, seeded once from the clock.
class ClockSeededRandom final : public RandomSource {
public:
    ClockSeededRandom();
    explicit ClockSeededRandom(std::uint64_t seed);
    double Next() override;

private:
    std::mt19937_64 m_engine;
};

} // namespace tumblo
