// SPDX-License-Identifier: GPL-3.0-or-later
// The named colours of the play window.
#pragma once

#include <QColor>

namespace tumblo {

inline constexpr QRgb kClGray = qRgb(128, 128, 128);
inline constexpr QRgb kClFuchsia = qRgb(255, 0, 255);
inline constexpr QRgb kClBlue = qRgb(0, 0, 255);
inline constexpr QRgb kClNavy = qRgb(0, 0, 128);
inline constexpr QRgb kClGreen = qRgb(0, 128, 0);
inline constexpr QRgb kClYellow = qRgb(255, 255, 0);
inline constexpr QRgb kClRed = qRgb(255, 0, 0);

} // namespace tumblo
