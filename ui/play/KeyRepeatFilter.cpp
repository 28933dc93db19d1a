// SPDX-License-Identifier: GPL-3.0-or-later
// The held-back release and its cancellation.
#include "KeyRepeatFilter.h"

#include "RepeatPair.h"

namespace tumblo {

void KeyRepeatFilter::press(int key, std::uint64_t timestamp, bool flaggedRepeat)
{
    if (m_pending) {
        if (m_pending->key == key && IsRepeatPress(flaggedRepeat, m_pending->timestamp, timestamp))
            m_pending.reset();
        else
            flush();
    }
    m_sink(Kind::Press, key);
}

void KeyRepeatFilter::release(int key, std::uint64_t timestamp)
{
    // Whatever was held back was not followed by its press: events come in order.
    flush();
    m_pending = Pending{key, timestamp};
}

void KeyRepeatFilter::flush()
{
    if (!m_pending)
        return;
    const int key = m_pending->key;
    m_pending.reset();
    m_sink(Kind::Release, key);
}

} // namespace tumblo
