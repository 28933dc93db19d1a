// SPDX-License-Identifier: GPL-3.0-or-later
// The real period of a 30 ms fall timer whose handler switches it off and on, as the fall handler does.
//
// Usage: bench_timer [TICKS]   (default 300)
// Prints key=value lines: the median and 99th percentile of the tick-to-tick period, the smallest
// gap from a handler's end (the moment it switches the timer on again) to the next tick, and how
// many ticks came less than 30 ms after that end.
#include "ChangeTimer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kIntervalMs = 30;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5));
    return v[at];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;

    tumblo::ChangeTimer timer(kIntervalMs, false);
    std::vector<double> periods, gaps;
    double lastTick = -1, lastEnd = -1;
    int seen = 0;

    QObject::connect(&timer, &tumblo::ChangeTimer::timeout, [&] {
        const double tick = nowMs();
        timer.setEnabled(false);
        if (lastTick >= 0) {
            periods.push_back(tick - lastTick);
            gaps.push_back(tick - lastEnd);
        }
        lastTick = tick;
        if (++seen > ticks) {
            QCoreApplication::quit();
            return;
        }
        // The handler's end: the count of the next tick starts here.
        lastEnd = nowMs();
        timer.setEnabled(true);
    });
    lastEnd = nowMs();
    timer.setEnabled(true);
    app.exec();

    const int early = static_cast<int>(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g < kIntervalMs; }));
    std::printf("timer.ticks=%zu\n", periods.size());
    std::printf("timer.period.median=%.2f\n", percentile(periods, 0.5));
    std::printf("timer.period.p99=%.2f\n", percentile(periods, 0.99));
    std::printf("timer.period.max=%.2f\n", percentile(periods, 1.0));
    std::printf("timer.gap.min=%.3f\n", percentile(gaps, 0.0));
    std::printf("timer.early=%d\n", early);
    return 0;
}
