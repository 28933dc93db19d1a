// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one fall step with its repaint, with and without the level banner, against a baseline.
//
// Each measured step is StepDown plus the delivery of the repaint it asked for. The changed cells
// of every step (well and preview) are recorded and replayed on the baseline window, which draws
// just those cells. Run natively, it prints the median thread CPU time per step; run under
// callgrind with --collect-atstart=no, it collects only the measured work and dumps one profile per
// phase ("step-nobanner", "step-banner", "baseline").
#include "Benches.h"
#include "CellBaseline.h"
#include "CellBoard.h"
#include "Harness.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#ifdef TUMBLO_HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace tumblo::bench {
namespace {

using CellList = std::vector<QRect>;

double threadCpuUs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// What the cell board shows, cell by cell: well then preview.
std::vector<bool> shownCells(const CellBoard &cells)
{
    std::vector<bool> shown;
    for (int r = 1; r <= CellBoard::kWellRows; ++r)
        for (int c = 1; c <= CellBoard::kWellCols; ++c)
            shown.push_back(cells.wellCellVisible(r, c));
    for (int r = 1; r <= CellBoard::kPreviewSize; ++r)
        for (int c = 1; c <= CellBoard::kPreviewSize; ++c)
            shown.push_back(cells.previewCellVisible(r, c));
    return shown;
}

CellList changedCells(const std::vector<bool> &before, const std::vector<bool> &after)
{
    CellList cells;
    size_t i = 0;
    for (int r = 1; r <= CellBoard::kWellRows; ++r)
        for (int c = 1; c <= CellBoard::kWellCols; ++c, ++i)
            if (before[i] != after[i])
                cells.push_back(CellBoard::wellCellRect(r, c));
    for (int r = 1; r <= CellBoard::kPreviewSize; ++r)
        for (int c = 1; c <= CellBoard::kPreviewSize; ++c, ++i)
            if (before[i] != after[i])
                cells.push_back(CellBoard::previewCellRect(r, c));
    return cells;
}

struct PhaseResult {
    std::vector<double> cpuUs;
    std::vector<CellList> changed;
};

// A game whose timers are held still, so that only the steps below change the board.
PhaseResult measureSteps(Harness &h, bool bannerUp, int steps, const char *dumpName)
{
    TForm1 &form = h.form();
    h.newGame(1, 0, true);
    form.Timer1->setEnabled(false);
    form.Timer2->setEnabled(false);
    if (!bannerUp)
        h.waitBannerDown();
    // Holds the banner where it is: up for the banner phase, down for the other.
    form.Timer4->setEnabled(false);
    Harness::flushPaints();

    PhaseResult result;
    constexpr int kWarmUp = 10;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < kWarmUp + steps; ++i) {
        if (h.stackHigh()) {
            h.wipeWell();
            Harness::flushPaints();
        }
        const bool measured = i >= kWarmUp;
        const std::vector<bool> before = shownCells(*form.Cells);
        const double t0 = threadCpuUs();
        if (measured)
            CALLGRIND_TOGGLE_COLLECT;
        h.game().StepDown();
        Harness::flushPaints();
        if (measured)
            CALLGRIND_TOGGLE_COLLECT;
        const double t1 = threadCpuUs();
        if (measured) {
            result.cpuUs.push_back(t1 - t0);
            result.changed.push_back(changedCells(before, shownCells(*form.Cells)));
        }
    }
    CALLGRIND_DUMP_STATS_AT(dumpName);
    form.Timer4->setEnabled(true);
    return result;
}

std::vector<double> measureBaseline(const std::vector<CellList> &steps)
{
    CellBaseline baseline(QSize(TForm1::kClientWidth, TForm1::kClientHeight));
    baseline.show();
    Harness::waitMs(200);
    Harness::flushPaints();
    std::vector<double> cpuUs;
    CALLGRIND_ZERO_STATS;
    for (const CellList &cells : steps) {
        const double t0 = threadCpuUs();
        CALLGRIND_TOGGLE_COLLECT;
        baseline.drawCells(cells);
        Harness::flushPaints();
        CALLGRIND_TOGGLE_COLLECT;
        cpuUs.push_back(threadCpuUs() - t0);
    }
    CALLGRIND_DUMP_STATS_AT("baseline");
    return cpuUs;
}

} // namespace

int runStepBench(Harness &h, int steps)
{
    if (!h.form().Cells) {
        std::fprintf(stderr, "the play window built no cells\n");
        return 1;
    }
    // Instrumented from here on (the start-up runs uninstrumented, and fast); counted only inside
    // the toggles.
    CALLGRIND_START_INSTRUMENTATION;
    const PhaseResult plain = measureSteps(h, false, steps, "step-nobanner");
    const PhaseResult banner = measureSteps(h, true, steps, "step-banner");
    const std::vector<double> baseline = measureBaseline(plain.changed);

    size_t cells = 0;
    for (const CellList &list : plain.changed)
        cells += list.size();
    std::printf("step.steps=%d\n", steps);
    std::printf("step.cells_per_step=%.2f\n", double(cells) / steps);
    std::printf("step.valgrind=%d\n", RUNNING_ON_VALGRIND ? 1 : 0);
    if (!RUNNING_ON_VALGRIND) {
        const std::pair<const char *, const std::vector<double> *> phases[] = {
            {"nobanner", &plain.cpuUs}, {"banner", &banner.cpuUs}, {"baseline", &baseline}};
        for (const auto &[name, us] : phases) {
            std::printf("step.%s.cpu_median_us=%.1f\n", name, median(*us));
            std::printf("step.%s.cpu_mean_us=%.1f\n", name, mean(*us));
        }
    }
    return 0;
}

} // namespace tumblo::bench
