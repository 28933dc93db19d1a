// SPDX-License-Identifier: GPL-3.0-or-later
// Button pictures: ticks and a cross on a transparent 18-pixel square.
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tumblo {
namespace {

// Builds each picture on a fresh transparent pixmap by stroking a path with an antialiased pen.
// Both kinds of tick share one path, so they differ only in colours and pen widths. The
// coordinates are fixed and do not scale with kGlyphSize.
QPainterPath TickPath()
{
    QPainterPath path;
    path.moveTo(3.5, 9.5);
    path.lineTo(7.5, 13.5);
    path.lineTo(15, 4.5);
    return path;
}

QPixmap Blank()
{
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    // A new QPixmap has undefined contents, so it must be filled before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Stroke(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal width)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
}

QPixmap EdgedTick(const QColor &edge, const QColor &inside)
{
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wide stroke must come first: the narrower one then covers its middle and leaves an edge
    // of (4.5 - 2.2) / 2 = 1.15 pixels on either side.
    Stroke(painter, TickPath(), edge, 4.5);
    Stroke(painter, TickPath(), inside, 2.2);
    return pixmap;
}

} // namespace

QPixmap OkGlyph()
{
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Stroke(painter, TickPath(), QColor(0, 128, 0), 3.0);
    return pixmap;
}

QPixmap CancelGlyph()
{
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath cross;
    cross.moveTo(4.5, 4.5);
    cross.lineTo(13.5, 13.5);
    // Starts a second subpath, so no line joins the two diagonals.
    cross.moveTo(13.5, 4.5);
    cross.lineTo(4.5, 13.5);
    Stroke(painter, cross, QColor(255, 0, 0), 3.0);
    return pixmap;
}

QPixmap EdgedTickGlyph()
{
    return EdgedTick(QColor(0, 0, 128), QColor(0, 192, 0));
}

QPixmap EdgedTickGlyphDisabled()
{
    return EdgedTick(QColor(255, 255, 255), QColor(128, 128, 128));
}

} // namespace tumblo
