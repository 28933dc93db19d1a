// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted random source.
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

namespace tumblo::test {

double ScriptedRandom::Next()
{
    if (queue.empty()) {
        // ADD_FAILURE does not stop the test, so a number is still returned; a draw past the end
        // is not counted in draws.
        if (m_past == PastTheEnd::Fail)
            ADD_FAILURE() << "the engine drew a number beyond the " << draws << " scripted";
        return m_last;
    }
    ++draws;
    m_last = queue.front();
    queue.pop_front();
    return m_last;
}

} // namespace tumblo::test
