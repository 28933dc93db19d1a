// SPDX-License-Identifier: GPL-3.0-or-later
// The game's six windows inside a bench program, with the means to drive them without a player.
#pragma once

#include "AppWindows.h"
#include "Random.h"
#include "TForm1.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace tumblo::bench {

// A seeded source that can be put back to its seed, so two runs see the same pieces.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : m_seed(seed), m_engine(seed) {}
    double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    void reset() { m_engine.seed(m_seed); }

private:
    std::uint64_t m_seed;
    std::mt19937_64 m_engine;
};

class Harness {
public:
    Harness();
    ~Harness();

    TForm1 &form() { return *m_windows->Form1; }
    Game &game() { return m_windows->Form1->game; }
    SeededRandom &random() { return m_random; }

    // Runs the event loop until pred holds or timeoutMs have passed; returns pred().
    static bool waitUntil(const std::function<bool()> &pred, int timeoutMs);
    static void waitMs(int ms);
    // Delivers the pending repaints now.
    static void flushPaints();

    // Starts a new game from the menu's command with the given start level and piece set flags.
    void newGame(int startLevel, int startRows, bool customSet);
    // Waits for the level banner to go down.
    bool waitBannerDown();
    // Empties the settled blocks of the well, keeping the falling piece: play that never ends.
    void wipeWell();
    // Whether the settled blocks reach the upper part of the well.
    bool stackHigh() const;

    // Closes every modal window as soon as it opens (the end of a game opens some).
    void setClosingModals(bool on);
    // A game at level 9 over 20 rows, played to its end with the windows it opens closed; false,
    // with a line on standard error, when it did not end.
    bool playShortGameToItsEnd();

private:
    SeededRandom m_random;
    std::unique_ptr<AppWindows> m_windows;
    QTimer m_modalCloser;
};

// Counts paint events of one widget and notes when the latest one has been flushed.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *widget);
    ~PaintWatch() override;
    int painted() const { return m_painted; }
    int flushedCount() const { return static_cast<int>(m_flushTimes.size()); }
    // Monotonic time in milliseconds at which the first paint flushed after afterMs was done
    // (the next turn of the event loop), or 0.
    double firstFlushAfter(double afterMs) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    int m_painted = 0;
    std::vector<double> m_flushTimes;
};

double nowMs();

} // namespace tumblo::bench
