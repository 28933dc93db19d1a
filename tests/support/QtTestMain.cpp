// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest entry for tests that need a QApplication; runs offscreen unless told otherwise.
#include "Fonts.h"
#include "TestResult.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tumblo::InstallProgramFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return tumblo::test::TestsResult(RUN_ALL_TESTS());
}
