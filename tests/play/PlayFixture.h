// A started program with a scripted random source and a scratch record directory, and helpers to answer modal windows.
#pragma once

#include "AppWindows.h"
#include "Random.h"
#include "TForm1.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tumblo::test {

// Plays back its values in turn, then repeats the last; 0 picks slot 1.
class ScriptedRandom final : public RandomSource {
public:
    std::vector<double> values{0.0};
    double Next() override;

private:
    std::size_t m_next = 0;
};

// Acts on each modal window as it opens (act gets the window and closes it), count times.
// Must be set up just before the code that opens them. It stops with context (the test's play
// window), and after about two seconds without a window, so it never reaches into a later test.
void AnswerModals(QObject *context, int count, std::function<void(QWidget *)> act,
                  int attempts = 400);
// Accepts whatever modal windows open next.
void AcceptModals(QObject *context, int count);

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start-up tick, which prepares the first game.
    void startUp() { form().Timer3Timer(); }
    // Start-up, then a game started by the button, its banner run out.
    void startGame();
    TForm1 &form() { return *m_windows->Form1; }
    Game &game() { return m_windows->Form1->game; }
    AppWindows &windows() { return *m_windows; }
    void pressKey(std::uint16_t key);
    void releaseKey(std::uint16_t key);

    ScriptedRandom random;
    QTemporaryDir recordDir;

private:
    std::unique_ptr<AppWindows> m_windows;
};

} // namespace tumblo::test
