// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestResult.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tumblo::test {

int TestsResult(int runAllTestsResult)
{
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    // A failure outranks a skip: the result is replaced only when nothing failed and at least one
    // case was skipped.
    if (runAllTestsResult != 0 || unit.failed_test_count() > 0 || unit.skipped_test_count() == 0)
        return runAllTestsResult;
    std::printf("[ skipped  ] %d of %d cases could not run here; CTest reports this program as skipped\n",
                unit.skipped_test_count(), unit.test_to_run_count());
    std::fflush(stdout);
    return kSkippedExitCode;
}

void ExcludeCases(const std::string &pattern)
{
    std::string filter = GTEST_FLAG_GET(filter);
    // One '-' opens the excluded part and ':' separates its patterns: "*" becomes "*-A.*", and a
    // second call makes it "*-A.*:B.*".
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    GTEST_FLAG_SET(filter, filter + pattern);
}

} // namespace tumblo::test
