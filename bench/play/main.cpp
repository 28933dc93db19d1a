// SPDX-License-Identifier: GPL-3.0-or-later
// The play window inside a bench program: bench_play step|keys|cpu|pad|wakeups [count], figures as key=value lines.
#include "Benches.h"
#include "Harness.h"
#include "ProgramSetup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs the one bench named by the first argument; its return value becomes the exit code, while a
// missing or unknown mode gives 2.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s step [STEPS] | keys [PRESSES] | cpu [SECONDS] | pad [PRESSES] | wakeups [SECONDS]\n", argv[0]);
        return 2;
    }
    // Qt needs the application object before any widget. Locals die in reverse order, so the
    // harness goes before it.
    QApplication app(argc, argv);
    const tumblo::ProgramSetup setup;
    tumblo::bench::Harness harness;
    // atoi gives 0 for text without a leading number, so such input, like zero or a negative
    // count, selects the mode's default.
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (std::strcmp(argv[1], "step") == 0)
        return tumblo::bench::runStepBench(harness, count > 0 ? count : 150);
    if (std::strcmp(argv[1], "keys") == 0)
        return tumblo::bench::runKeyBench(harness, count > 0 ? count : 100);
    if (std::strcmp(argv[1], "cpu") == 0)
        return tumblo::bench::runCpuBench(harness, count > 0 ? count : 10);
    if (std::strcmp(argv[1], "pad") == 0)
        return tumblo::bench::runPadBench(harness, count > 0 ? count : 100);
    if (std::strcmp(argv[1], "wakeups") == 0)
        return tumblo::bench::runWakeBench(harness, count > 0 ? count : 20);
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}
