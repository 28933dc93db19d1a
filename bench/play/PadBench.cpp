// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers: press to repaint, wake-ups with and without a pad, and a flooding pad's reads.
#include "Benches.h"
#include "CellBoard.h"
#include "Gamepads.h"
#include "Harness.h"
#include "PadReader.h"
#include "PlayInput.h"
#include "ProcessSwitches.h"

#include <QPushButton>

#include <SDL.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace tumblo::bench {
namespace {

constexpr int kWakeSeconds = 20;
constexpr int kFloodSeconds = 5;
// Let what a change of state leaves behind (a repaint, the splash going) settle first.
constexpr int kStateSettleMs = 1000;

double nearestRank(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

long long wakeUps()
{
    Harness::waitMs(kStateSettleMs);
    const long long before = ProcessSwitches();
    Harness::waitMs(kWakeSeconds * 1000);
    return ProcessSwitches() - before;
}

// A virtual pad; SDL gives it no device node, so a socket pair stands in for one: the bench
// writes to it whenever the pad does something, as the kernel's event node would have data.
struct FakePad {
    SDL_Joystick *joystick = nullptr;
    int index = -1;

    bool plugIn(Gamepads &pads)
    {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
        pads.readNow();
        return joystick != nullptr;
    }
    void unplug(Gamepads &pads)
    {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
        pads.readNow();
    }
};

} // namespace

int runPadBench(Harness &h, int presses)
{
    TForm1 &form = h.form();
    Gamepads &pads = form.input().pads();
    const long long waitingNoPad = wakeUps();

    int node[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, node) != 0)
        return 1;
    // Pads plugged in while this is off are read by the clock, as pads without a node are.
    bool withNode = true;
    pads.setNodeOpener([&](const std::string &path) {
        return path.empty() && withNode ? fcntl(node[0], F_DUPFD_CLOEXEC, 0) : -1;
    });
    pads.setOpener(&tumblo_open_pad_reader);
    FakePad pad;
    if (!pads.openReader() || !pad.plugIn(pads)) {
        std::fprintf(stderr, "bench: the controller layer did not start: %s\n", SDL_GetError());
        return 1;
    }
    const long long waitingPad = wakeUps();

    h.newGame(1, 0, true);
    h.waitBannerDown();
    form.SpeedButton1Click(); // paused
    const long long pausedPad = wakeUps();

    withNode = false;
    FakePad clockPad;
    clockPad.plugIn(pads);
    const long long pausedClock = wakeUps();
    clockPad.unplug(pads);
    withNode = true;

    form.SpeedButton1Click(); // running again
    PaintWatch paints(form.Cells);
    std::vector<double> total;
    int unmoved = 0;
    for (int i = 0; i < presses; ++i) {
        if (h.stackHigh())
            h.wipeWell();
        Harness::waitMs(20 + (i * 7) % Gamepads::kRunningReadMs);
        const int button =
            i % 2 == 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        const Byte x0 = h.game().PieceX;
        const double pressed = nowMs();
        SDL_JoystickSetVirtualButton(pad.joystick, button, 1);
        if (write(node[1], "p", 1) != 1)
            return 1;
        const bool moved = Harness::waitUntil(
            [&] { return h.game().PieceX != x0 && paints.firstFlushAfter(pressed) > 0; }, 500);
        if (moved)
            total.push_back(paints.firstFlushAfter(pressed) - pressed);
        else
            ++unmoved;
        SDL_JoystickSetVirtualButton(pad.joystick, button, 0);
        if (write(node[1], "r", 1) != 1)
            return 1;
        Harness::waitMs(40);
    }

    // A pad whose node has data every millisecond, in a running game.
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        while (flooding) {
            if (write(node[1], "f", 1) != 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Harness::waitMs(kStateSettleMs);
    const std::uint64_t reads0 = pads.readCount();
    const auto start = std::chrono::steady_clock::now();
    // The writing thread's own switches are counted too: the main thread's alone are wanted.
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    Harness::waitMs(kFloodSeconds * 1000);
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t floodReads = pads.readCount() - reads0;
    flooding = false;
    flood.join();
    const long floodWakes =
        (after.ru_nvcsw + after.ru_nivcsw) - (before.ru_nvcsw + before.ru_nivcsw);

    // The last pad gone: the game pauses, and the controller layer stays loaded with no pad.
    pad.unplug(pads);
    close(node[0]);
    close(node[1]);
    const long long pausedNoPad = wakeUps();
    std::printf("pad.presses=%d\n", presses);
    std::printf("pad.measured=%zu\n", total.size());
    std::printf("pad.unmoved=%d\n", unmoved);
    std::printf("pad.latency.median_ms=%.3f\n", nearestRank(total, 0.5));
    std::printf("pad.latency.p99_ms=%.3f\n", nearestRank(total, 0.99));
    std::printf("pad.wake.seconds=%d\n", kWakeSeconds);
    std::printf("pad.wake.waiting_nopad=%lld\n", waitingNoPad);
    std::printf("pad.wake.waiting_pad=%lld\n", waitingPad);
    std::printf("pad.wake.paused_nopad=%lld\n", pausedNoPad);
    std::printf("pad.wake.paused_pad=%lld\n", pausedPad);
    std::printf("pad.wake.paused_clockpad=%lld\n", pausedClock);
    std::printf("pad.flood.reads_per_s=%.1f\n", double(floodReads) / seconds);
    std::printf("pad.flood.main_wakeups_per_s=%.1f\n", double(floodWakes) / seconds);
    return 0;
}

} // namespace tumblo::bench
