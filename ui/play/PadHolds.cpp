// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the keyboard and the pads as one holder of each play key.
#include "PadHolds.h"

#include "KeyCodes.h"

#include <algorithm>

namespace tumblo {
namespace {

// The key's group as a bit number, or -1.
int groupOf(std::uint16_t key)
{
    const KeyGroup group = GroupOfKey(key);
    return group == KeyGroup::None ? -1 : int(group);
}

// Nine controls fit in sixteen bits; StickLeft, number 3, gives 8.
std::uint16_t bitOf(PadControl control) { return std::uint16_t(1u << int(control)); }

} // namespace

// Ctrl and Enter stand for their whole groups here: no control gives Insert or Delete, so callers
// compare groups, not keys.
std::uint16_t KeyOfPadControl(PadControl control)
{
    switch (control) {
    case PadControl::DpadLeft:
    case PadControl::StickLeft: return kVkLeft;
    case PadControl::DpadRight:
    case PadControl::StickRight: return kVkRight;
    case PadControl::DpadDown:
    case PadControl::StickDown: return kVkDown;
    case PadControl::South: return kVkCtrl;
    case PadControl::East: return kVkEnter;
    case PadControl::Start: return kVkP;
    }
    return 0;
}

void PadHolds::keyPressed(std::uint16_t key)
{
    if (const int group = groupOf(key); group >= 0)
        m_keyboard |= std::uint16_t(1u << group);
}

// A key outside the groups has no holders to count, so its release always acts.
bool PadHolds::keyReleaseActs(std::uint16_t key)
{
    const int group = groupOf(key);
    if (group < 0)
        return true;
    // Cleared before held() is asked, or the keyboard would count as its own remaining holder.
    m_keyboard &= std::uint16_t(~(1u << group));
    return !held(key);
}

void PadHolds::padPressed(int pad, PadControl control) { m_pads[pad] |= bitOf(control); }

std::uint16_t PadHolds::padReleased(int pad, PadControl control)
{
    // find() rather than [], so a stray release adds no entry. A control whose bit forget() has
    // cleared also ends here, and its late release gives 0.
    const auto it = m_pads.find(pad);
    if (it == m_pads.end() || (it->second & bitOf(control)) == 0)
        return 0;
    it->second &= std::uint16_t(~bitOf(control));
    const std::uint16_t key = KeyOfPadControl(control);
    // With DpadLeft and StickLeft both down, letting go of one gives 0 and letting go of the other
    // gives Left.
    return held(key) ? 0 : key;
}

std::vector<std::uint16_t> PadHolds::padUnplugged(int pad)
{
    std::vector<std::uint16_t> keys;
    const auto it = m_pads.find(pad);
    if (it == m_pads.end())
        return keys;
    // The bits are copied and the entry erased first, so held() below sees only the keyboard and
    // the other pads.
    const std::uint16_t controls = it->second;
    m_pads.erase(it);
    for (int c = 0; c < kPadControlCount; ++c) {
        const std::uint16_t key = KeyOfPadControl(PadControl(c));
        // The search lists a key once even when the pad held it by both D-pad and stick.
        if ((controls & (1u << c)) != 0 && !held(key)
            && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

void PadHolds::forgetAll()
{
    m_keyboard = 0;
    m_pads.clear();
}

void PadHolds::forget(std::uint16_t key)
{
    const int group = groupOf(key);
    if (group < 0)
        return;
    m_keyboard &= std::uint16_t(~(1u << group));
    // Clears the group's controls on every pad: for Left, both DpadLeft and StickLeft. Bits of
    // other groups stay.
    for (auto &[pad, controls] : m_pads)
        for (int c = 0; c < kPadControlCount; ++c)
            if (groupOf(KeyOfPadControl(PadControl(c))) == group)
                controls &= std::uint16_t(~(1u << c));
}

// Unlike keyReleaseActs(), this is false when the keyboard's bit is not set, so a second call for
// the same key reports nothing.
bool PadHolds::keyboardLetGo(std::uint16_t key)
{
    const int group = groupOf(key);
    if (group < 0 || (m_keyboard & (1u << group)) == 0)
        return false;
    m_keyboard &= std::uint16_t(~(1u << group));
    return !held(key);
}

bool PadHolds::held(std::uint16_t key) const
{
    const int group = groupOf(key);
    if (group < 0)
        return false;
    if ((m_keyboard & (1u << group)) != 0)
        return true;
    // Compared by group, so a held South answers for Insert as well as Ctrl.
    for (const auto &[pad, controls] : m_pads)
        for (int c = 0; c < kPadControlCount; ++c)
            if ((controls & (1u << c)) != 0 && groupOf(KeyOfPadControl(PadControl(c))) == group)
                return true;
    return false;
}

} // namespace tumblo
