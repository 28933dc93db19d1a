// SPDX-License-Identifier: GPL-3.0-or-later
// Every call to the Wayland compositor that Qt does not make for us.
#pragma once

#include "X11Calls.h"

class QWindow;
struct xkb_keymap;

namespace tumblo {

// Asks the compositor to activate target with a token made for the last pointer press on owner's
// surface (xdg-activation). Qt asks with the serial of the last event of any kind, which after a
// click is the release: mutter grants activation only for a press, so its request was refused.
// False where the platform is not Wayland, the compositor has no xdg-activation, or the last press
// was not on owner; the caller then asks through Qt.
bool ActivateWithLastPress(QWindow &owner, QWindow &target);

// Tests: false makes every activation asked with a press's serial fail, as a compositor refusing
// it would.
void AskActivationWithPressForTesting(bool ask);

// The compositor's keymap as X's core mapping gives it: for each keycode from the first, the first
// layout's unshifted symbol (perKeycode 1). False off Wayland or before the compositor sent one.
bool ReadCompositorKeyboardMapping(KeyboardMapping &mapping);
// The same from a keymap at hand.
KeyboardMapping MappingOfKeymap(xkb_keymap *keymap);

// Starts following pointer presses, and keys typed into a window that a modal window blocks: Qt
// drops those, so they are handed to the modal window, whose activation each press asks for.
// A no-op off Wayland. Call once the application exists.
void WatchInput();

} // namespace tumblo
