// SPDX-License-Identifier: GPL-3.0-or-later
// The piece set dialog's picture of all 25 catalogue shapes.
#pragma once

#include <QImage>

namespace tumblo {

inline constexpr int kPiecePictureWidth = 540;
inline constexpr int kPiecePictureHeight = 390;

// Silver background; shape t in box column (t-1) mod 7, row (t-1) div 7, its 5-by-5 box at
// (6 + 75k, 6 + 94m); each block a 16-pixel square, black outline around yellow, on a 15-pixel
// pitch so neighbours share their outline.
QImage PiecePicture();

} // namespace tumblo
