// SPDX-License-Identifier: GPL-3.0-or-later
// Wake-ups and CPU of the game process while nothing moves: before a game, paused, after a game over, each window open.
#include "Benches.h"
#include "Harness.h"
#include "ProcessSwitches.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

#include <cstdio>
#include <sys/resource.h>

namespace tumblo::bench {
namespace {

// Let whatever a state leaves behind (a repaint, the splash going) settle before measuring.
constexpr int kSettleMs = 1000;

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &tv) { return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the event loop for seconds; prints the wake-ups per 20 s and the CPU per minute.
void measure(const char *state, int seconds)
{
    Harness::waitMs(kSettleMs);
    const long long switches0 = ProcessSwitches();
    const double cpu0 = cpuMs();
    const double wall0 = nowMs();
    Harness::waitMs(seconds * 1000);
    const double wallMs = nowMs() - wall0;
    const long long switches = ProcessSwitches() - switches0;
    const double cpu = cpuMs() - cpu0;
    std::printf("wake.%s.per_20s=%.0f\n", state, double(switches) * 20000.0 / wallMs);
    std::printf("wake.%s.cpu_ms_per_min=%.1f\n", state, cpu * 60000.0 / wallMs);
    std::fflush(stdout);
}

// Measures with the window the command opens up, then closes it.
void measureWindow(const char *state, int seconds, const std::function<void()> &command)
{
    QTimer::singleShot(0, [state, seconds] {
        measure(state, seconds);
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    command();
}

} // namespace

int runWakeBench(Harness &h, int seconds)
{
    TForm1 &form = h.form();
    measure("waiting", seconds);

    h.newGame(1, 0, true);
    h.waitBannerDown();
    form.StartOrPause();
    measure("paused", seconds);

    // A game at level 9 over 20 rows soon ends; the records window it opens is closed at once.
    if (!h.playShortGameToItsEnd())
        return 1;
    measure("gameover", seconds);

    // Each window of the menu over a running game.
    const struct {
        const char *state;
        QAction *action;
    } windows[] = {{"records", form.S1}, {"settings", form.T1}, {"pieces", form.B1},
                   {"help", form.C1},    {"about", form.A1},    {"colour", form.C2}};
    for (const auto &w : windows) {
        h.newGame(1, 0, true);
        h.waitBannerDown();
        measureWindow(w.state, seconds, [&w] { w.action->trigger(); });
    }
    return 0;
}

} // namespace tumblo::bench
