// SPDX-License-Identifier: GPL-3.0-or-later
// The P key found by its place on the keyboard when the layout in use gives it no Latin letter.
#pragma once

#include "X11Calls.h"

#include <cstdint>

class QKeyEvent;

namespace tumblo {

// The keycode of the P place (X's, and xkb's on Wayland) where the keyboard mapping has no "p" in
// its first group at all.
inline constexpr std::uint32_t kStandardPKeycode = 33;

// Whether keycode is the key that types "p" in the first group. A mapping whose first group has
// no "p" anywhere (a layout of its own, such as Russian alone) takes the standard P place.
bool KeycodeIsP(const KeyboardMapping &mapping, std::uint32_t keycode);

// The Qt key the play window acts on: the event's own, or P when it gave no Latin letter and
// comes from the P key of the first layout group, as the X server's or the Wayland compositor's
// keymap places it; elsewhere (offscreen) the event's own key is kept.
int PlayKeyOf(const QKeyEvent &event);

} // namespace tumblo
