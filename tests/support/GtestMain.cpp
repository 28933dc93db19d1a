// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest entry for tests without a QApplication that may skip cases.
#include "TestResult.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return tumblo::test::TestsResult(RUN_ALL_TESTS());
}
