// Game controllers: a virtual pad's button press until the repaint showing the move, and wake-ups while paused.
#include "Benches.h"
#include "CellBoard.h"
#include "Gamepads.h"
#include "Harness.h"
#include "PadReader.h"

#include <QPushButton>

#include <SDL.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tumblo::bench {
namespace {

constexpr int kWakeSeconds = 20;

double nearestRank(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

// Times the main thread went to sleep and was woken, or was taken off the processor.
long switches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

long wakeUps(Harness &h)
{
    const long before = switches();
    h.waitMs(kWakeSeconds * 1000);
    return switches() - before;
}

} // namespace

int runPadBench(Harness &h, int presses)
{
    TForm1 &form = h.form();
    h.newGame(1, 0, true);
    h.waitBannerDown();
    form.SpeedButton1Click(); // paused
    const long idleNoPad = wakeUps(h);

    form.pads().setOpener(&tumblo_open_pad_reader);
    if (!form.pads().openReader()) {
        std::fprintf(stderr, "bench: the controller layer did not start: %s\n", SDL_GetError());
        return 1;
    }
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick *pad = SDL_JoystickOpen(index);
    form.pads().readNow();
    Harness::waitMs(200);
    const long idlePad = wakeUps(h);

    form.SpeedButton1Click(); // running again
    PaintWatch paints(form.Cells);
    std::vector<double> total;
    int unmoved = 0;
    for (int i = 0; i < presses; ++i) {
        if (h.stackHigh())
            h.wipeWell();
        // Spread over the reading period: a fixed wait would press at the same point in it.
        Harness::waitMs(20 + (i * 7) % Gamepads::kRunningReadMs);
        const int button = i % 2 == 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        const Byte x0 = h.game().PieceX;
        // The pad's state changes now; the game hears it at its next read.
        const double pressed = nowMs();
        SDL_JoystickSetVirtualButton(pad, button, 1);
        const bool moved = Harness::waitUntil(
            [&] { return h.game().PieceX != x0 && paints.firstFlushAfter(pressed) > 0; }, 500);
        if (moved)
            total.push_back(paints.firstFlushAfter(pressed) - pressed);
        else
            ++unmoved;
        SDL_JoystickSetVirtualButton(pad, button, 0);
        Harness::waitMs(40);
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    std::printf("pad.presses=%d\n", presses);
    std::printf("pad.measured=%zu\n", total.size());
    std::printf("pad.unmoved=%d\n", unmoved);
    std::printf("pad.latency.median_ms=%.3f\n", nearestRank(total, 0.5));
    std::printf("pad.latency.p99_ms=%.3f\n", nearestRank(total, 0.99));
    std::printf("pad.wake.seconds=%d\n", kWakeSeconds);
    std::printf("pad.wake.paused_nopad=%ld\n", idleNoPad);
    std::printf("pad.wake.paused_pad=%ld\n", idlePad);
    return 0;
}

} // namespace tumblo::bench
