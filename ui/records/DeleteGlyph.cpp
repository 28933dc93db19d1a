// SPDX-License-Identifier: GPL-3.0-or-later
// The delete button's 16 by 16 picture, drawn in code: a normal and a greyed form.
#include "DeleteGlyph.h"

#include <QPainter>
#include <QPixmap>

namespace tumblo {

namespace {

QPixmap drawGlyph(bool enabled)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent); // the olive background of the original picture
    QPainter painter(&pixmap);
    const QColor outline = enabled ? QColor(0, 0, 0) : QColor(128, 128, 128);
    const QColor sheet = enabled ? QColor(255, 255, 255) : QColor(192, 192, 192);
    const QColor rays = enabled ? QColor(255, 255, 0) : QColor(255, 255, 255);

    // Sheet with its top right corner folded down.
    const QPolygon page({{4, 3}, {9, 3}, {12, 6}, {12, 13}, {4, 13}});
    painter.setPen(outline);
    painter.setBrush(sheet);
    painter.drawPolygon(page);
    painter.drawPolyline(QPolygon({{9, 3}, {9, 6}, {12, 6}}));

    // Short rays all round.
    painter.setPen(rays);
    painter.drawLine(1, 8, 2, 8);
    painter.drawLine(14, 9, 15, 9);
    painter.drawLine(8, 0, 8, 1);
    painter.drawLine(8, 15, 8, 15);
    painter.drawLine(1, 1, 2, 2);
    painter.drawLine(14, 1, 13, 2);
    painter.drawLine(1, 15, 2, 14);
    painter.drawLine(14, 14, 15, 15);
    return pixmap;
}

} // namespace

QPixmap DeleteRecordsGlyph(GlyphLook look) { return drawGlyph(look == GlyphLook::Normal); }

} // namespace tumblo
