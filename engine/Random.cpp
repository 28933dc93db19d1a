// SPDX-License-Identifier: GPL-3.0-or-later
// The clock-seeded generator.
#include "Random.h"

#include <chrono>

namespace tumblo {

ClockSeededRandom::ClockSeededRandom()
    : ClockSeededRandom(static_cast<std::uint64_t>(
          std::chrono::system_clock::now().time_since_epoch().count()))
{
}

ClockSeededRandom::ClockSeededRandom(std::uint64_t seed) : m_engine(seed) {}

double ClockSeededRandom::Next()
{
    // 53 random bits scaled by 2^-53: exactly uniform on a grid in [0, 1), never 1.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

} // namespace tumblo
