// SPDX-License-Identifier: GPL-3.0-or-later
// Which windowing platform the game asks Qt for, decided before the application is created:
// Wayland where a Wayland display can be reached, X where only an X display can be opened, and one
// clear line where neither can. A Wayland compositor can only upscale what an X client draws
// through XWayland, so at any output scale but 1 the game would be blurred there; natively it
// draws at the output's own scale, whichever output it is moved to.
#pragma once

#include "X11Calls.h"

#include <QByteArray>

#include <functional>

namespace tumblo {

// The variables that name the displays.
struct DisplayEnvironment {
    QByteArray platform;       // QT_QPA_PLATFORM: when the player sets it, it is used as it is
    QByteArray display;        // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray runtimeDir;     // XDG_RUNTIME_DIR, where a relative Wayland socket name lives

    static DisplayEnvironment current();
};

// Whether a display answers. The real ones connect; tests answer from a table.
struct DisplayProbes {
    std::function<bool(const QByteArray &display)> openX;
    std::function<bool(const QByteArray &socketPath)> connectWayland;

    static DisplayProbes real();
};

struct DisplayChoice {
    QByteArray platform; // for QT_QPA_PLATFORM; empty leaves the environment as it is
    QByteArray error;    // one line, ended by a newline, when no display can be opened
};

DisplayChoice ChooseDisplay(const DisplayEnvironment &environment, const DisplayProbes &probes);

// From the process's environment, with the real probes.
DisplayChoice ChooseDisplay();

// Puts the choice into the environment for Qt to read. False when there is an error to print.
bool ApplyDisplayChoice(const DisplayChoice &choice);

// The socket a Wayland client connects to: the name itself when absolute, otherwise under the
// runtime folder. Empty when there is none.
QByteArray WaylandSocketPath(const QByteArray &waylandDisplay, const QByteArray &runtimeDir);

// CanOpenXDisplay, its X counterpart, is with the other X calls.
bool CanConnectWayland(const QByteArray &socketPath);

} // namespace tumblo
