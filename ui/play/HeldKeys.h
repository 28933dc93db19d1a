// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds each of the play keys: the keyboard and any number of pads, counted as one holder.
#pragma once

#include "PadReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tumblo {

// The key a pad control stands for.
std::uint16_t KeyOfPadControl(PadControl control);

// The one record of held play keys; every press and release of every device passes through it.
// The play window acts on a key's press whoever presses it (its held flag makes a second press
// do nothing) and on its release only when the last holder lets go. The keyboard holds a key
// from the press of either key sharing its flag to the release of either, as it always has.
// A key whose last holder let go where the play window did not hear it (in one of the program's
// own windows, in another program, a pad while not heard) is let go of when the window has the
// keyboard back (takeBack).
class HeldKeys {
public:
    // The keyboard as the play window hears it, its repeats already told from its releases.
    void keyboardPressed(std::uint16_t key);
    // Whether the release reaches the play window: not while a pad still holds the key.
    bool keyboardReleased(std::uint16_t key);
    // A key event of the keyboard's anywhere in the program. The last word wins: a release outside
    // the play window lets go of the key there; a press anywhere makes it the window's again.
    void keyboardSeen(std::uint16_t key, bool pressed, bool inPlayWindow);

    void padPressed(int pad, PadControl control);
    // The key to release, or 0: the control was not held, or another holder still is. A release
    // the play window does not hear lets go of the key there.
    std::uint16_t padReleased(int pad, PadControl control, bool heard);
    // The keys the pad was the last holder of.
    std::vector<std::uint16_t> padUnplugged(int pad);

    // The play window has the keyboard back: the keys let go of where it did not hear it whose
    // last holder that was, for the window to let go of now.
    std::vector<std::uint16_t> takeBack();
    // Nobody holds the keys, nor the keys sharing their flags, any more.
    void letGo(const std::vector<std::uint16_t> &keys);
    // Nobody holds any play key, and nothing let go of elsewhere is left to take back. The keys
    // down (keysDown) stay: their releases still come.
    void letGoOfAll();

    // Whether anybody holds the key.
    bool held(std::uint16_t key) const;

    // Any key of the keyboard, a play key or not, by its physical id (a key can change its symbol
    // while held): down from its press anywhere in the program to its release, or until the
    // program loses the keyboard, whose releases then go elsewhere. Flagged repeats are neither.
    using KeyId = std::uint32_t;
    struct Release {
        KeyId id;
        std::uint64_t timestamp;
    };
    void keyEvent(KeyId id, bool pressed, bool flaggedRepeat, std::uint64_t timestamp);
    void keyboardGone();
    const std::set<KeyId> &keysDown() const { return m_keysDown; }
    // The keyboard's last key event when it was a release, perhaps the first half of one of X's
    // repeat pairs (RepeatPair.h) whose press is still to come.
    std::optional<Release> lastRelease() const { return m_lastRelease; }

private:
    void letGoOf(std::uint16_t key);

    std::uint16_t m_keyboard = 0; // a bit per key group
    std::map<int, std::uint16_t> m_pads; // a bit per PadControl
    // Keys whose last key event outside the play window was a release, and keys a pad let go of
    // while not heard.
    std::set<std::uint16_t> m_keyboardAway;
    std::set<std::uint16_t> m_padAway;
    std::set<KeyId> m_keysDown;
    std::optional<Release> m_lastRelease;
};

} // namespace tumblo
