// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds each of the play keys: the keyboard and any number of pads, counted as one holder.
#pragma once

#include "PadReader.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tumblo {

// The key a pad control stands for.
std::uint16_t KeyOfPadControl(PadControl control);

// The play window acts on a key's press whoever presses it (its held flag makes a second press
// do nothing) and on its release only when the last holder lets go. The keyboard holds a key
// from the press of either key sharing its flag to the release of either, as it always has.
class PadHolds {
public:
    void keyPressed(std::uint16_t key);
    // Whether the release reaches the play window: not while a pad still holds the key.
    bool keyReleaseActs(std::uint16_t key);

    void padPressed(int pad, PadControl control);
    // The key to release, or 0: the control was not held, or another holder still is.
    std::uint16_t padReleased(int pad, PadControl control);
    // The keys the pad was the last holder of.
    std::vector<std::uint16_t> padUnplugged(int pad);

    // Nobody holds anything: every held key has been let go of by other means.
    void forgetAll();
    // Nobody holds the key, nor the key sharing its flag, any more.
    void forget(std::uint16_t key);
    // The keyboard's share of the key let go of where the play window did not hear it: whether
    // the keyboard held it and was its last holder.
    bool keyboardLetGo(std::uint16_t key);

    // Whether anybody holds the key.
    bool held(std::uint16_t key) const;

private:

    std::uint16_t m_keyboard = 0; // a bit per key group
    std::map<int, std::uint16_t> m_pads; // a bit per PadControl
};

} // namespace tumblo
