// SPDX-License-Identifier: GPL-3.0-or-later
// The game's three type faces mapped to installed CJK faces, so no text renders as empty boxes.
#pragma once

#include <QFont>

namespace tumblo {

enum class Face {
    System, // the window font: a plain sans
    Song,   // "宋体": a serif
    Hei,    // "黑体": a heavy sans
};

enum class Weight { Regular, Bold };

// A face at a character height in pixels.
QFont uiFont(Face face, int pixelHeight, Weight weight = Weight::Regular);

// Makes the Simplified Chinese sans the application's font, at the platform's size, so that the
// texts the game sets no font on (menus, message boxes, the input box, the colour chooser) keep
// their Chinese glyph forms whatever the locale: outside zh_CN, fontconfig's fallback for Han is
// the Japanese face. Fonts the game sets explicitly are not affected. Every text, these and the
// game's own, is shaped without the locale's language, so no locale brings in its regional forms.
// Call once, after the application object exists and before any text is laid out.
void InstallProgramFonts();

// Pixels of a point size on the 96-dpi screen the layout was drawn for.
constexpr int pointsToPixels(int points) { return points * 96 / 72; }

} // namespace tumblo
