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

// The keys sharing a held flag: pause, the drop, the two moves, and the two turns (Ctrl or
// Insert clockwise, Enter or Delete anticlockwise). None for any other key.
enum class KeyGroup { Pause, Down, Left, Right, Clockwise, Anticlockwise, None };
inline constexpr int kKeyGroupCount = 6;

constexpr KeyGroup GroupOfKey(std::uint16_t key)
{
    switch (key) {
    case kVkP: return KeyGroup::Pause;
    case kVkDown: return KeyGroup::Down;
    case kVkLeft: return KeyGroup::Left;
    case kVkRight: return KeyGroup::Right;
    case kVkCtrl:
    case kVkInsert: return KeyGroup::Clockwise;
    case kVkEnter:
    case kVkDelete: return KeyGroup::Anticlockwise;
    default: return KeyGroup::None;
    }
}

// The key that stands for a group when its keys are let go of together.
constexpr std::uint16_t KeyOfGroup(KeyGroup group)
{
    constexpr std::uint16_t keys[kKeyGroupCount] = {kVkP,     kVkDown, kVkLeft,
                                                    kVkRight, kVkCtrl, kVkEnter};
    return group == KeyGroup::None ? 0 : keys[int(group)];
}

} // namespace tumblo
