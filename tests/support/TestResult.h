// SPDX-License-Identifier: GPL-3.0-or-later
// How a test program ends: CTest takes exit code 77 for "skipped" (SKIP_RETURN_CODE, set on every
// test entry), so a program whose cases passed but where some could not run says so. And which
// of its cases a program leaves out where they do not belong.
#pragma once

#include <string>

namespace tumblo::test {

inline constexpr int kSkippedExitCode = 77;

// RUN_ALL_TESTS()'s result, turned into kSkippedExitCode when nothing failed and a case skipped.
int TestsResult(int runAllTestsResult);

// Adds the cases matching pattern (GoogleTest's syntax) to those the filter leaves out; before
// RUN_ALL_TESTS(). They are not run at all, so they count neither as passed nor as skipped.
void ExcludeCases(const std::string &pattern);

} // namespace tumblo::test
