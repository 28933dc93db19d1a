// SPDX-License-Identifier: GPL-3.0-or-later
// The storm: the real program's windows driven by a seeded random player, checked after every action.
#pragma once

#include "ModalAnswerer.h"
#include "ScopedEnv.h"
#include "StormDice.h"
#include "StormLog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class QAction;

namespace tumblo {
class AppWindows;
class TForm1;
}

namespace tumblo::storm {

class CountingOps;

// A run is a function of its seed: every action is drawn from the seed's dice and the run is
// counted in actions. The game's own timers run in real time between actions, so what the game
// does with an action may differ; the seconds only bound a run on a slow machine.
struct StormConfig {
    std::uint64_t seed = 1;
    int actions = 600;
    int seconds = 600;
};

class StormDriver : public QObject {
    Q_OBJECT
public:
    explicit StormDriver(const StormConfig &config);
    ~StormDriver() override;

    // Runs until the time or the action cap is spent, or an invariant breaks.
    void run();
    // The first broken invariant with the seed and the log tail, or empty.
    QString failure() const { return m_failure; }
    QString summary() const;
    const std::vector<QString> &actionLog() const { return m_log.all(); }

private:
    void startProgram();
    void endProgram();
    TForm1 &form();
    void act();
    void settle(int ms);
    void check(const char *when);

    // The kinds of action (StormActions.cpp).
    void keyAction();
    void typeAction();
    void cheatSequence();
    void startButton();
    void menuCommand();
    // Counts an opening of a window the menu opens, as building it or as a later one.
    void countOpening(const QAction *action);
    void timerHandler();
    void recordFileAction();
    void playStretch();
    void playKeyAction();
    // The player leaves the play window (focus to another program, or minimised) and comes back.
    void leaveAction();
    // Returns whether the press went through a key event (so the key carry guard saw it).
    bool pressGameKey(int qtKey, bool autoRepeat, bool eventsOnly = false);
    void noteHeld(int qtKey, bool throughEvents);
    void noteReleased(int qtKey);
    void releaseGameKey(int qtKey);
    void typeCharacter(char ch);

    StormConfig m_config;
    Dice m_dice;
    // The modal answers open as the game's timers have it: their draws must not shift the actions'.
    Dice m_answerDice;
    StormRandom m_random;
    StormLog m_log;
    QTemporaryDir m_recordDir;
    // XDG_DATA_HOME pointed into m_recordDir for the storm (see recordFileAction).
    std::optional<test::ScopedEnv> m_dataHome;
    ModalAnswerer m_answerer;
    std::unique_ptr<AppWindows> m_windows;
    std::unique_ptr<CountingOps> m_ops;
    QElapsedTimer m_clock;
    std::set<int> m_held;
    // The held keys whose press came as a key event: the windows that open must ignore them.
    std::set<int> m_heldByEvents;
    QString m_leaveFault;
    bool m_closed = false;
    // The last action of a stretch of plain play.
    int m_calmUntil = 0;
    int m_programs = 0;
    int m_gamesStarted = 0;
    int m_gamesEnded = 0;
    // Per window the menu opens: openings that built it, and openings of a window built before
    // (the records window is also built by the record check at the end of a game).
    std::map<QString, std::pair<int, int>> m_openings;
    QString m_failure;
};

} // namespace tumblo::storm
