// SPDX-License-Identifier: GPL-3.0-or-later
// Stored record numbers: the decimal texts of lines 3 and 6 turned into signed 32-bit integers.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace tumblo {

// An optional sign and decimal digits, nothing else. A text that is no integer counts as 0,
// so a damaged file is beaten by any game that scores; an integer beyond the range counts as
// the nearest end of the range.
std::int32_t ParseRecordNumber(const QByteArray &text);

// The plain signed decimal form written back to the file.
QByteArray RecordNumberText(std::int32_t value);

} // namespace tumblo
