// SPDX-License-Identifier: GPL-3.0-or-later
// The keys the play window acts on, by the virtual key codes the game's key table uses.
#pragma once

#include <Qt>

#include <cstdint>

namespace tumblo {

inline constexpr std::uint16_t kVkEnter = 13;
inline constexpr std::uint16_t kVkCtrl = 17;
inline constexpr std::uint16_t kVkLeft = 37;
inline constexpr std::uint16_t kVkDown = 40;
inline constexpr std::uint16_t kVkRight = 39;
inline constexpr std::uint16_t kVkInsert = 45;
inline constexpr std::uint16_t kVkDelete = 46;
inline constexpr std::uint16_t kVkP = 80;

// The code of a Qt key, or 0 for a key the play window ignores. Both Enter keys and both Ctrl
// keys give one code each; modifiers play no part.
constexpr std::uint16_t VirtualKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_P: return kVkP;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Control: return kVkCtrl;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkEnter;
    case Qt::Key_Delete: return kVkDelete;
    default: return 0;
    }
}

} // namespace tumblo
