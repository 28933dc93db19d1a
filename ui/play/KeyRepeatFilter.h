// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a key's real release from the release half of the keyboard's own repeat.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tumblo {

// Under X a held key repeats as release+press pairs (RepeatPair.h). A release is therefore held
// back until the caller calls flush() (shortly after, once the queued events have come in); a
// press of the same key arriving meanwhile that makes such a pair with it cancels it. Repeats reach the sink as presses,
// as the keyboard's repeat does on platforms that send no release in between.
class KeyRepeatFilter {
public:
    enum class Kind { Press, Release };
    using Sink = std::function<void(Kind kind, int key)>;

    explicit KeyRepeatFilter(Sink sink) : m_sink(std::move(sink)) {}

    void press(int key, std::uint64_t timestamp, bool flaggedRepeat);
    // Held back until flush() or the next press.
    void release(int key, std::uint64_t timestamp);
    // No press came: the held-back release is real.
    void flush();
    bool hasPendingRelease() const { return m_pending.has_value(); }

private:
    struct Pending {
        int key;
        std::uint64_t timestamp;
    };

    Sink m_sink;
    std::optional<Pending> m_pending;
};

} // namespace tumblo
