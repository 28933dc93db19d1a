// SPDX-License-Identifier: GPL-3.0-or-later
// Every request the game makes of an X server, in one place; off X each one does nothing.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

class QWindow;

namespace tumblo {

// Whether an X display answers: a connection opened and closed again. Needs no application.
bool CanOpenXDisplay(const QByteArray &display);

// X's core keyboard mapping: perKeycode keysyms for each keycode from minKeycode on; the first
// of each is the first group's unshifted symbol.
struct KeyboardMapping {
    int minKeycode = 8;
    int perKeycode = 0;
    std::vector<std::uint32_t> keysyms;
};

// The application's X server's mapping as it is now; false off X.
bool ReadKeyboardMapping(KeyboardMapping &mapping);

// Whether the application's X server is managed by the window manager of that name (EWMH).
bool XWindowManagerIs(const QByteArray &name);

// Gives the window the types of a torn-off toolbar, then of a dialog for a manager that knows no
// toolbars. Read by the manager when the window is mapped.
void TypeAsToolbar(QWindow &window);

// Gives the window X's input focus when no other program holds it: when the focus is nowhere (no
// window, the pointer's root) or on a window of the program's own. Some window managers (mutter)
// leave the keyboard nowhere once a dialog closes and refuse the program's request to activate the
// window it belongs to; the player's keys would then reach no window. Returns whether the window
// holds the focus now.
bool TakeUnclaimedKeyboard(QWindow &window);

// Qt counts a window as active only once X tells it so: after the focus leaves a window it waits a
// moment for it to come to another and then counts none active. A window manager can give the
// keyboard to a window of the program where Qt ignores it (KWin, to the play window clicked while
// a modal window is open) and keep it there once the modal window closes: no new focus comes, Qt
// counts no window active and the menu keys are dead though the player types into the play window.
// So whenever Qt's active window becomes none, X's focus is read, and if it is on a shown window of
// the program, Qt is told as X would tell it (a FocusIn). Installed once, for the application's life.
void FollowKeyboardFocus();

// A window the program hid before the window manager had mapped it is mapped all the same once
// the manager gets to it (its hide found nothing to unmap): such a window is taken off the
// screen again as soon as it is mapped. Installed once, for the application's life.
void WithdrawHiddenWindowsWhenMapped();

} // namespace tumblo
