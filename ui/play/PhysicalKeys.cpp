// SPDX-License-Identifier: GPL-3.0-or-later
// The P key looked up in the X server's or the Wayland compositor's keyboard mapping.
#include "PhysicalKeys.h"

#include "KeyCodes.h"
#include "WaylandCalls.h"

#include <QKeyEvent>

namespace tumblo {
namespace {

constexpr std::uint32_t kKeysymP = 0x70; // XK_p

} // namespace

bool KeycodeIsP(const KeyboardMapping &mapping, std::uint32_t keycode)
{
    if (mapping.perKeycode <= 0)
        return false;
    const auto firstSymbol = [&mapping](std::uint32_t code) -> std::uint32_t {
        const std::size_t at = std::size_t(code - std::uint32_t(mapping.minKeycode))
                               * std::size_t(mapping.perKeycode);
        return code >= std::uint32_t(mapping.minKeycode) && at < mapping.keysyms.size()
                   ? mapping.keysyms[at]
                   : 0;
    };
    if (firstSymbol(keycode) == kKeysymP)
        return true;
    const std::uint32_t last = std::uint32_t(mapping.minKeycode)
                               + std::uint32_t(mapping.keysyms.size() / std::size_t(mapping.perKeycode));
    for (std::uint32_t code = std::uint32_t(mapping.minKeycode); code < last; ++code)
        if (firstSymbol(code) == kKeysymP)
            return false;
    return keycode == kStandardPKeycode;
}

int PlayKeyOf(const QKeyEvent &event)
{
    const int key = event.key();
    const bool latinLetter = key >= Qt::Key_A && key <= Qt::Key_Z;
    if (VirtualKeyOf(key) != 0 || latinLetter || event.nativeScanCode() == 0)
        return key;
    KeyboardMapping mapping;
    // Read afresh each time: the player may switch layouts while the game runs, and only presses of
    // keys that gave no Latin letter come here.
    // Qt gives X's keycode as the native scan code, and on Wayland the evdev code plus 8, which is
    // the compositor keymap's keycode.
    if ((ReadKeyboardMapping(mapping) || ReadCompositorKeyboardMapping(mapping))
        && KeycodeIsP(mapping, event.nativeScanCode()))
        return Qt::Key_P;
    return key;
}

} // namespace tumblo
