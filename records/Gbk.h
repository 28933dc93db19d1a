// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the record file's GBK bytes and screen text, used only at the display edge.
#pragma once

#include <QByteArray>
#include <QString>

namespace tumblo {

// Bytes that are not valid GBK show as replacement characters.
QString FromGbk(const QByteArray &bytes);

// ok (when given) is false when some character has no GBK form; it then becomes "?".
QByteArray ToGbk(const QString &text, bool *ok = nullptr);

} // namespace tumblo
