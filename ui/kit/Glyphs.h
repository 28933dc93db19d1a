// SPDX-License-Identifier: GPL-3.0-or-later
// The small pictures on the dialogs' buttons, drawn in code.
#pragma once

#include <QPixmap>

namespace tumblo {

inline constexpr int kGlyphSize = 18;

// The standard OK picture: a green tick.
QPixmap OkGlyph();
// The standard cancel picture: a red cross.
QPixmap CancelGlyph();
// The piece set dialog's own OK picture: a green tick with a dark blue edge, in its normal and
// its disabled look.
QPixmap EdgedTickGlyph();
QPixmap EdgedTickGlyphDisabled();

} // namespace tumblo
