// SPDX-License-Identifier: GPL-3.0-or-later
// A started program with a scripted random source and a scratch record directory.
#pragma once

#include "AppWindows.h"
#include "ModalWatch.h"
#include "ScriptedRandom.h"
#include "TForm1.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tumblo::test {

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start-up tick, which prepares the first game.
    void startUp() { form().Timer3Timer(); }
    // Start-up, then a game started by the button, its banner run out.
    void startGame();
    // The level banner's fourteen ticks, after which it is gone and the piece falls.
    void runBannerOut();
    // Settled rows 7..27 with a gap in column 14 (none full): the first piece falls one row and
    // locks, scoring, and the next one is blocked where it enters.
    void blockTheWell();
    TForm1 &form() { return *m_windows->Form1; }
    Game &game() { return m_windows->Form1->game; }
    AppWindows &windows() { return *m_windows; }
    void pressKey(std::uint16_t key);
    void releaseKey(std::uint16_t key);

    ScriptedRandom random{ScriptedRandom::PastTheEnd::RepeatLast}; // 0 picks slot 1
    QTemporaryDir recordDir;

private:
    std::unique_ptr<AppWindows> m_windows;
};

} // namespace tumblo::test
