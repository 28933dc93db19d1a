// How a test program ends: CTest takes exit code 77 for "skipped" (SKIP_RETURN_CODE, set on every
// test entry), so a program whose cases passed but where some could not run says so.
#pragma once

namespace tumblo::test {

inline constexpr int kSkippedExitCode = 77;

// RUN_ALL_TESTS()'s result, turned into kSkippedExitCode when nothing failed and a case skipped.
int TestsResult(int runAllTestsResult);

} // namespace tumblo::test
