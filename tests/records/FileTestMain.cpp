// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest entry for the record file tests: a core application, so the executable's path is known.
#include "TestResult.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return tumblo::test::TestsResult(RUN_ALL_TESTS());
}
