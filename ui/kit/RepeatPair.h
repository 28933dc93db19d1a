// SPDX-License-Identifier: GPL-3.0-or-later
// How X's keyboard repeat is told from real key releases and presses, for every reader of keys.
#pragma once

#include <cstdint>
#include <optional>

namespace tumblo {

// Under X a held key repeats as release+press pairs with one timestamp, and the toolkit does not
// flag every pair. A press is the keyboard's repeat when it is flagged as one, or when the same
// key's release just before it carries its timestamp. Timestamp 0 marks an event the program
// made itself, which pairs with nothing.
inline bool IsRepeatPress(bool flagged, std::optional<std::uint64_t> releasedAt, std::uint64_t pressedAt)
{
    return flagged || (releasedAt && pressedAt != 0 && *releasedAt == pressedAt);
}

} // namespace tumblo
