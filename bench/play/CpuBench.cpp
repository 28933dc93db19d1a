// SPDX-License-Identifier: GPL-3.0-or-later
// CPU used by the game process per minute while paused, after a game over and while falling at level 9.
#include "Benches.h"
#include "CellBoard.h"
#include "Harness.h"

#include <QApplication>

#include <cstdio>
#include <sys/resource.h>

namespace tumblo::bench {
namespace {

double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &tv) { return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the event loop for seconds and prints the CPU it took, scaled to one minute.
void measure(const char *state, int seconds, const PaintWatch &paints)
{
    const int painted0 = paints.painted();
    const double cpu0 = processCpuMs();
    const double wall0 = nowMs();
    Harness::waitMs(seconds * 1000);
    const double wallMs = nowMs() - wall0;
    const double cpuMs = processCpuMs() - cpu0;
    std::printf("cpu.%s.ms_per_min=%.1f\n", state, cpuMs * 60000.0 / wallMs);
    std::printf("cpu.%s.paints_per_s=%.1f\n", state, (paints.painted() - painted0) * 1000.0 / wallMs);
}

} // namespace

int runCpuBench(Harness &h, int seconds)
{
    TForm1 &form = h.form();
    PaintWatch paints(form.Cells);

    // Paused: a game started, then paused with its banner gone.
    h.newGame(1, 0, true);
    h.waitBannerDown();
    form.StartOrPause();
    Harness::waitMs(300);
    measure("paused", seconds, paints);

    // After a game over at level 9; the fall timer rests from the end of the game.
    if (!h.playShortGameToItsEnd())
        return 1;
    measure("gameover", seconds, paints);

    // Falling at level 9 (30 ms), the well wiped before it can fill; the check costs next to nothing.
    h.newGame(9, 0, true);
    h.waitBannerDown();
    QTimer wipe;
    wipe.setInterval(100);
    QObject::connect(&wipe, &QTimer::timeout, [&h] {
        if (h.stackHigh())
            h.wipeWell();
    });
    wipe.start();
    measure("level9", seconds, paints);
    wipe.stop();
    return 0;
}

} // namespace tumblo::bench
