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

// Pixels of a point size on the 96-dpi screen the layout was drawn for.
constexpr int pointsToPixels(int points) { return points * 96 / 72; }

} // namespace tumblo
