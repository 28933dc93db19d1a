// SPDX-License-Identifier: GPL-3.0-or-later
// The measurements the play bench program can run, one per mode.
#pragma once

namespace tumblo::bench {

class Harness;

int runStepBench(Harness &h, int steps);
int runKeyBench(Harness &h, int presses);
int runCpuBench(Harness &h, int seconds);
int runPadBench(Harness &h, int presses);
int runWakeBench(Harness &h, int seconds);

} // namespace tumblo::bench
