// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the keyboard and the pads as one holder of each play key.
#include "HeldKeys.h"

#include "KeyCodes.h"

#include <algorithm>

namespace tumblo {
namespace {

// The key's group as a bit number, or -1.
int groupOf(std::uint16_t key)
{
    // Holding is counted by group, not by key code, so two keys of one group share a bit in
    // m_keyboard. Callers must test for -1 before shifting by the result.
    const KeyGroup group = GroupOfKey(key);
    return group == KeyGroup::None ? -1 : int(group);
}

// The enumerator's value is the bit index, so it must stay below 16 to fit the mask.
std::uint16_t bitOf(PadControl control) { return std::uint16_t(1u << int(control)); }

void addOnce(std::vector<std::uint16_t> &keys, std::uint16_t key)
{
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(key);
}

} // namespace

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

void HeldKeys::keyboardPressed(std::uint16_t key)
{
    if (const int group = groupOf(key); group >= 0)
        m_keyboard |= std::uint16_t(1u << group);
}

bool HeldKeys::keyboardReleased(std::uint16_t key)
{
    const int group = groupOf(key);
    if (group < 0)
        return true;
    // The keyboard's bit is cleared before held() is asked; otherwise the keyboard would count as
    // its own remaining holder.
    m_keyboard &= std::uint16_t(~(1u << group));
    return !held(key);
}

void HeldKeys::keyboardSeen(std::uint16_t key, bool pressed, bool inPlayWindow)
{
    if (pressed)
        m_keyboardAway.erase(key);
    else if (!inPlayWindow)
        m_keyboardAway.insert(key);
}

void HeldKeys::padPressed(int pad, PadControl control) { m_pads[pad] |= bitOf(control); }

std::uint16_t HeldKeys::padReleased(int pad, PadControl control, bool heard)
{
    const auto it = m_pads.find(pad);
    // The bit is also missing after letGoOf or letGoOfAll, so a release that arrives later is not
    // reported a second time.
    if (it == m_pads.end() || (it->second & bitOf(control)) == 0)
        return 0;
    it->second &= std::uint16_t(~bitOf(control));
    const std::uint16_t key = KeyOfPadControl(control);
    // With DpadLeft and StickLeft both down, releasing one clears its bit but held() still finds
    // the other through their shared key, so 0 is returned; only the second release returns
    // kVkLeft.
    if (held(key))
        return 0;
    if (!heard)
        m_padAway.insert(key);
    return key;
}

std::vector<std::uint16_t> HeldKeys::padUnplugged(int pad)
{
    std::vector<std::uint16_t> keys;
    const auto it = m_pads.find(pad);
    if (it == m_pads.end())
        return keys;
    const std::uint16_t controls = it->second;
    // The mask is copied first because erasing destroys it, and the pad goes before the loop so
    // that held() sees only the remaining holders.
    m_pads.erase(it);
    for (int c = 0; c < kPadControlCount; ++c) {
        const std::uint16_t key = KeyOfPadControl(PadControl(c));
        if ((controls & (1u << c)) != 0 && !held(key))
            addOnce(keys, key);
    }
    return keys;
}

std::vector<std::uint16_t> HeldKeys::takeBack()
{
    std::vector<std::uint16_t> keys;
    for (const std::uint16_t key : m_keyboardAway) {
        // Only the keyboard's share: a pad may still hold the key.
        const int group = groupOf(key);
        // The bit may already be clear, through letGo or a key of the same group earlier in this
        // loop; skipping it keeps one hold from being reported twice.
        if (group < 0 || (m_keyboard & (1u << group)) == 0)
            continue;
        m_keyboard &= std::uint16_t(~(1u << group));
        if (!held(key))
            keys.push_back(key);
    }
    // This runs after the keyboard's shares are cleared, so held() is true only for keys somebody
    // still holds or has pressed again; those are left out.
    for (const std::uint16_t key : m_padAway)
        if (!held(key))
            addOnce(keys, key);
    m_keyboardAway.clear();
    m_padAway.clear();
    return keys;
}

void HeldKeys::letGo(const std::vector<std::uint16_t> &keys)
{
    for (const std::uint16_t key : keys)
        letGoOf(key);
}

void HeldKeys::letGoOf(std::uint16_t key)
{
    const int group = groupOf(key);
    if (group < 0)
        return;
    m_keyboard &= std::uint16_t(~(1u << group));
    for (auto &[pad, controls] : m_pads)
        for (int c = 0; c < kPadControlCount; ++c)
            if (groupOf(KeyOfPadControl(PadControl(c))) == group)
                controls &= std::uint16_t(~(1u << c));
}

void HeldKeys::letGoOfAll()
{
    m_keyboard = 0;
    m_pads.clear();
    m_keyboardAway.clear();
    m_padAway.clear();
}

void HeldKeys::keyEvent(KeyId id, bool pressed, bool flaggedRepeat, std::uint64_t timestamp)
{
    if (pressed) {
        // A flagged repeat leaves m_keysDown alone, yet it still counts as the latest event and so
        // updates m_lastRelease.
        if (!flaggedRepeat)
            m_keysDown.insert(id);
        m_lastRelease.reset();
    } else {
        if (!flaggedRepeat)
            m_keysDown.erase(id);
        m_lastRelease = Release{id, timestamp};
    }
}

void HeldKeys::keyboardGone()
{
    m_keysDown.clear();
    m_lastRelease.reset();
}

bool HeldKeys::held(std::uint16_t key) const
{
    const int group = groupOf(key);
    // A key outside the groups is never held, which is why keyboardReleased lets its release
    // through without asking.
    if (group < 0)
        return false;
    if ((m_keyboard & (1u << group)) != 0)
        return true;
    for (const auto &[pad, controls] : m_pads)
        for (int c = 0; c < kPadControlCount; ++c)
            if ((controls & (1u << c)) != 0 && groupOf(KeyOfPadControl(PadControl(c))) == group)
                return true;
    return false;
}

} // namespace tumblo
