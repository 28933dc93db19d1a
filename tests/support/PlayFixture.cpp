// SPDX-License-Identifier: GPL-3.0-or-later
// The play window fixture.
#include "PlayFixture.h"

#include "RecordFileTesting.h"

namespace tumblo::test {

void PlayTest::SetUp()
{
    // A fatal assertion: without a scratch directory the fixture stops here and the test body is
    // not run.
    ASSERT_TRUE(recordDir.isValid());
    SetRecordDirectoryForTesting(recordDir.path());
    m_windows = std::make_unique<AppWindows>(&random);
}

void PlayTest::TearDown()
{
    // The windows go while the scratch record directory is still set, and before random, whose
    // address they were given.
    m_windows.reset();
    SetRecordDirectoryForTesting(QString());
}

void PlayTest::startGame()
{
    startUp();
    form().SpeedButton1Click();
    runBannerOut();
}

void PlayTest::runBannerOut()
{
    // Calls the tick handler directly, so no real time has to pass.
    for (int i = 0; i < 14; ++i)
        form().Timer4Timer();
}

void PlayTest::blockTheWell()
{
    for (int row = 7; row <= 27; ++row)
        for (int col = 3; col <= 13; ++col)
            game().SettledBoard.at(row, col) = 1;
}

void PlayTest::pressKey(std::uint16_t key) { form().FormOnKeyDown(key); }

void PlayTest::releaseKey(std::uint16_t key) { form().FormOnKeyUp(key); }

} // namespace tumblo::test
