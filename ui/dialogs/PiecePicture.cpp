// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the shapes pixel by pixel from the catalogue, so the picture can never disagree with it.
#include "PiecePicture.h"

#include "Catalogue.h"

namespace tumblo {
namespace {

constexpr int kBlock = 16;
constexpr int kPitch = 15;

template <typename Paint>
void ForEachBlock(Paint paint)
{
    for (int type = 1; type <= kTypeCount; ++type) {
        const int boxX = 6 + 75 * ((type - 1) % 7);
        const int boxY = 6 + 94 * ((type - 1) / 7);
        const PieceGrid shape = CatalogueShape(type);
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                if (shape.at(i, j) == 1)
                    paint(boxX + kPitch * (j - 1), boxY + kPitch * (i - 1));
    }
}

} // namespace

QImage PiecePicture()
{
    const QRgb silver = qRgb(192, 192, 192);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb yellow = qRgb(255, 255, 0);
    QImage image(kPiecePictureWidth, kPiecePictureHeight, QImage::Format_RGB32);
    image.fill(silver);
    // Insides first, then every outline, so a shared edge is always outline.
    ForEachBlock([&](int x, int y) {
        for (int dy = 1; dy < kBlock - 1; ++dy)
            for (int dx = 1; dx < kBlock - 1; ++dx)
                image.setPixel(x + dx, y + dy, yellow);
    });
    ForEachBlock([&](int x, int y) {
        for (int d = 0; d < kBlock; ++d) {
            image.setPixel(x + d, y, black);
            image.setPixel(x + d, y + kBlock - 1, black);
            image.setPixel(x, y + d, black);
            image.setPixel(x + kBlock - 1, y + d, black);
        }
    });
    return image;
}

} // namespace tumblo
