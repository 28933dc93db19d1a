// SPDX-License-Identifier: GPL-3.0-or-later
// The game's random source in tests: numbers handed out from a script, in turn, and counted.
#pragma once

#include "Random.h"

#include <cstddef>
#include <deque>
#include <initializer_list>

namespace tumblo::test {

class ScriptedRandom final : public RandomSource {
public:
    // Past the end of the script: a failed test where every draw is scripted, or the last number
    // again (0 with an empty script) where the pieces do not matter.
    enum class PastTheEnd { Fail, RepeatLast };

    explicit ScriptedRandom(PastTheEnd past = PastTheEnd::Fail) : m_past(past) {}

    std::deque<double> queue;
    int draws = 0;

    void Add(std::initializer_list<double> numbers) { queue.insert(queue.end(), numbers); }
    void AddRepeated(double r, int count) { queue.insert(queue.end(), static_cast<std::size_t>(count), r); }
    double Next() override;

private:
    PastTheEnd m_past;
    double m_last = 0.0;
};

} // namespace tumblo::test
