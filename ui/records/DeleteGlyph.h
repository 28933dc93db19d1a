// SPDX-License-Identifier: GPL-3.0-or-later
// The records dialog's delete button picture.
#pragma once

#include <QPixmap>

namespace tumblo {

// A blank white sheet with a folded corner in short yellow rays, 16 by 16 pixels.
enum class GlyphLook { Normal, Disabled };
QPixmap DeleteRecordsGlyph(GlyphLook look);

} // namespace tumblo
