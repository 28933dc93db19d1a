// SPDX-License-Identifier: GPL-3.0-or-later
// Context switches of every thread of this process so far, ended threads included: each one a wake-up.
#pragma once

#include <sys/resource.h>

namespace tumblo::bench {

// Voluntary and involuntary switches of all the threads there have been (the kernel keeps the
// counts of threads that have ended, which /proc/self/task no longer lists).
inline long long ProcessSwitches()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
    return static_cast<long long>(usage.ru_nvcsw) + static_cast<long long>(usage.ru_nivcsw);
}

} // namespace tumblo::bench
