// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing of stored record numbers, saturating instead of overflowing.
#include "RecordNumber.h"

#include <algorithm>
#include <limits>

namespace tumblo {

std::int32_t ParseRecordNumber(const QByteArray &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return 0;
    // Accumulate the magnitude, stopping growth once it is past either end of the range.
    constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        if (magnitude < kCap)
            magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), kCap);
    }
    if (negative)
        return static_cast<std::int32_t>(-magnitude); // -2^31 at most
    return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, kCap - 1));
}

QByteArray RecordNumberText(std::int32_t value)
{
    return QByteArray::number(value);
}

} // namespace tumblo
