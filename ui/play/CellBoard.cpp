// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the canvas from its mirror of what the play window shows.
#include "CellBoard.h"

#include "Fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
#include <QtMath>

namespace tumblo {
namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kBannerRed = qRgb(255, 0, 0);

QFont bannerFont() { return uiFont(Face::Song, pointsToPixels(144), Weight::Bold); }

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// First and last of count cells laid out from origin at pitch, each overlap pixels wider than the
// pitch, that reach into the pixels lo..hi; first > last when none does. Neighbours share their
// outline's pixels.
struct Span {
    int first;
    int last;
};

Span cellSpan(int lo, int hi, int origin, int count, int pitch, int overlap)
{
    return {qMax(1, floorDiv(lo - origin - overlap, pitch) + 1),
            qMin(count, floorDiv(hi - origin, pitch) + 1)};
}

constexpr QPoint kWellOrigin(5, 5);
constexpr QPoint kPreviewOrigin(205, 30);

// Where the canvas falls on the device's pixels. At a fractional scale factor a logical pixel is no
// whole number of device pixels, so plain scaling would give outlines of one and two pixels side by
// side. The cells are laid out on device pixels instead, at one pitch and one outline width, and the
// well's background and frame are fitted around them. At whole factors this is plain scaling.
class DeviceGrid {
public:
    explicit DeviceGrid(const QTransform &toDevice)
        : m_toDevice(toDevice), m_unit(qMax(1, qRound(toDevice.m11()))),
          // Rounded down, so the cells never reach past the logical well.
          m_pitch(qMax(m_unit + 1, qFloor(CellBoard::kPitch * toDevice.m11() + 1e-6)))
    {
    }

    int unit() const { return m_unit; }
    int pitch() const { return m_pitch; }
    int overlap() const { return m_unit; }

    // A rectangle of the grid anchored at origin: each grid line (origin + k pitches) goes to k device
    // pitches, and each logical pixel beside a grid line to one outline width.
    QRect rect(const QRect &logical, QPoint origin) const
    {
        const int left = snap(logical.left(), origin.x(), m_toDevice.m11(), m_toDevice.dx());
        const int top = snap(logical.top(), origin.y(), m_toDevice.m22(), m_toDevice.dy());
        const int right = snap(logical.left() + logical.width(), origin.x(), m_toDevice.m11(), m_toDevice.dx());
        const int bottom = snap(logical.top() + logical.height(), origin.y(), m_toDevice.m22(), m_toDevice.dy());
        return QRect(left, top, right - left, bottom - top);
    }
    QPoint origin(QPoint logical) const { return rect(QRect(logical, QSize(1, 1)), logical).topLeft(); }
    // Every device pixel that any part of a logical rectangle touches.
    QRect cover(const QRect &logical) const { return m_toDevice.mapRect(QRectF(logical)).toAlignedRect(); }
    // The logical rectangle that covers a device one.
    QRect logicalCover(const QRect &device) const
    {
        return m_toDevice.inverted().mapRect(QRectF(device)).toAlignedRect();
    }

private:
    int snap(int v, int origin, qreal scale, qreal offset) const
    {
        const int lines = qRound(double(v - origin) / CellBoard::kPitch);
        const int rest = v - origin - lines * CellBoard::kPitch;
        return qRound(origin * scale + offset) + lines * m_pitch + rest * m_unit;
    }

    QTransform m_toDevice;
    int m_unit;
    int m_pitch;
};

// A one-unit outline around fill, on device pixels, the part inside area.
void paintBox(QPainter &painter, const QRect &rect, int unit, const QColor &fill, const QRect &area)
{
    const QRect part = rect & area;
    const QRect inside = rect.adjusted(unit, unit, -unit, -unit) & area;
    // Wholly inside the outline (the well's background under a few cells), an opaque fill is enough.
    if (inside != part || fill.alpha() != 255)
        painter.fillRect(part, Qt::black);
    if (!inside.isEmpty())
        painter.fillRect(inside, fill);
}

// A raised frame of two shade lines, each one unit wide, on device pixels, the part inside area:
// light outside at the top and left, dark outside at the bottom and right, and the reverse on the
// inner line.
void paintRaisedFrame(QPainter &painter, const QRect &rect, int u, const QPalette &palette, const QRect &area)
{
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const auto band = [&](int x0, int y0, int x1, int y1, const QColor &colour) {
        const QRect part = QRect(x0, y0, x1 - x0, y1 - y0) & area;
        if (x1 > x0 && y1 > y0 && !part.isEmpty())
            painter.fillRect(part, colour);
    };
    band(l, t, r - u, t + u, light);         // outer top
    band(l, t, l + u, b - u, light);         // outer left
    band(r - 2 * u, t, r - u, b - u, light); // inner right
    band(l, b - 2 * u, r - u, b - u, light); // inner bottom
    band(l + u, t + u, r - 2 * u, t + 2 * u, dark); // inner top
    band(l + u, t + 2 * u, l + 2 * u, b - 2 * u, dark); // inner left
    band(l, b - u, r, b, dark);              // outer bottom
    band(r - u, t, r, b - u, dark);          // outer right
}

} // namespace

CellBoard::CellBoard(QWidget *parent)
    : QWidget(parent), m_frame(this), m_background(QColor(Qt::white), this)
{
    // Everything under the controls is painted here, so nothing behind needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (Cell &cell : m_well)
        cell.fill = QColor(kYellow);
    for (Cell &cell : m_preview)
        cell.fill = QColor(kYellow);
    m_bannerText = QStringLiteral("1");
}

QRect CellBoard::wellCellRect(int r, int c)
{
    return QRect(kWellOrigin + QPoint(kPitch * (c - 1), kPitch * (r - 1)), QSize(kCellSize, kCellSize));
}

QRect CellBoard::previewCellRect(int r, int c)
{
    return QRect(kPreviewOrigin + QPoint(kPitch * (c - 1), kPitch * (r - 1)), QSize(kCellSize, kCellSize));
}

void CellBoard::setCell(Cell &cell, const QRect &rect, bool visible, const QColor &fill)
{
    if (cell.visible == visible && cell.fill == fill)
        return;
    // A hidden cell's colour is not on screen: recolouring it needs no repaint.
    const bool onScreenChange = cell.visible != visible || visible;
    cell.visible = visible;
    cell.fill = fill;
    if (onScreenChange)
        update(rect);
}

QRect CellBoard::repaintRect(const QRect &cells, QPoint origin) const
{
    const qreal scale = devicePixelRatioF();
    if (scale == 1.0)
        return cells;
    // The cells sit on the window's device pixels, which may lie a little off their logical place.
    const QPointF offset = QPointF(mapTo(window(), QPoint(0, 0))) * scale;
    const DeviceGrid grid(QTransform(scale, 0, 0, scale, offset.x(), offset.y()));
    return cells | grid.logicalCover(grid.rect(cells, origin));
}

QRect CellBoard::wellRepaintRect(const QRect &cells) const { return repaintRect(cells, kWellOrigin); }

QRect CellBoard::previewRepaintRect(const QRect &cells) const { return repaintRect(cells, kPreviewOrigin); }

void CellBoard::setWellCellVisible(int r, int c, bool visible)
{
    setCell(well(r, c), wellRepaintRect(wellCellRect(r, c)), visible, well(r, c).fill);
}

void CellBoard::setWellCellColour(int r, int c, const QColor &colour)
{
    setCell(well(r, c), wellRepaintRect(wellCellRect(r, c)), well(r, c).visible, colour);
}

void CellBoard::setPreviewCellVisible(int r, int c, bool visible)
{
    setCell(preview(r, c), previewRepaintRect(previewCellRect(r, c)), visible, preview(r, c).fill);
}

void CellBoard::setPreviewCellColour(int r, int c, const QColor &colour)
{
    setCell(preview(r, c), previewRepaintRect(previewCellRect(r, c)), preview(r, c).visible, colour);
}

const QPixmap &CellBoard::bannerPixmap(const QString &text)
{
    auto it = m_bannerCache.find(text);
    if (it != m_bannerCache.end())
        return *it;
    const QFont font = bannerFont();
    const QFontMetrics metrics(font);
    QImage image(qMax(1, metrics.horizontalAdvance(text)), qMax(1, metrics.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(QColor(kBannerRed));
        painter.drawText(0, metrics.ascent(), text);
    }
    return *m_bannerCache.insert(text, QPixmap::fromImage(image));
}

QRect CellBoard::bannerRect() const
{
    const auto it = m_bannerCache.constFind(m_bannerText);
    if (it != m_bannerCache.constEnd())
        return QRect(QPoint(kBannerLeft, kBannerTop), it->size());
    const QFontMetrics metrics(bannerFont());
    return QRect(kBannerLeft, kBannerTop, metrics.horizontalAdvance(m_bannerText), metrics.height());
}

void CellBoard::setBannerText(const QString &text)
{
    if (text == m_bannerText)
        return;
    if (m_bannerVisible)
        update(bannerRect());
    m_bannerText = text;
    if (m_bannerVisible) {
        bannerPixmap(text);
        update(bannerRect());
    }
}

void CellBoard::setBannerVisible(bool visible)
{
    if (visible == m_bannerVisible)
        return;
    m_bannerVisible = visible;
    if (visible)
        bannerPixmap(m_bannerText);
    update(bannerRect());
}

void CellBoard::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (const QRect &area : event->region())
        paintArea(painter, area);
}

void CellBoard::paintArea(QPainter &painter, const QRect &area)
{
    const QTransform toDevice = painter.deviceTransform();
    // Moved by whole pixels only (a scale factor of 1), the device's pixels are the logical ones: the
    // painter's transform is left alone, and the grid is the logical one.
    const bool moved = toDevice.type() <= QTransform::TxTranslate && toDevice.dx() == qRound(toDevice.dx())
                       && toDevice.dy() == qRound(toDevice.dy());
    const DeviceGrid grid(moved ? QTransform() : toDevice);
    const QRect deviceArea = grid.cover(area);
    const int u = grid.unit();
    const QTransform world = painter.worldTransform();
    // Device pixels from here on, up to the banner, each fill cut to deviceArea: no clip to set.
    if (!moved)
        painter.setWorldTransform(toDevice.inverted() * world);

    // Bottom to top: window background, frame, well background, cells, banner.
    const bool background = !m_background.isHidden();
    const QRect backgroundRect = grid.rect(m_background.geometry(), kWellOrigin);
    if (!background || !backgroundRect.adjusted(u, u, -u, -u).contains(deviceArea)) {
        painter.fillRect(deviceArea, palette().window());
        const QRect frame = grid.rect(m_frame.geometry(), kWellOrigin);
        if (!m_frame.isHidden() && frame.intersects(deviceArea)
            && !frame.adjusted(2 * u, 2 * u, -2 * u, -2 * u).contains(deviceArea))
            paintRaisedFrame(painter, frame, u, palette(), deviceArea);
    }
    if (background && backgroundRect.intersects(deviceArea))
        paintBox(painter, backgroundRect, u, m_background.brushColour(), deviceArea);

    const QPoint wellOrigin = grid.origin(kWellOrigin);
    const Span wellRows = cellSpan(deviceArea.top(), deviceArea.bottom(), wellOrigin.y(), kWellRows,
                                   grid.pitch(), grid.overlap());
    const Span wellCols = cellSpan(deviceArea.left(), deviceArea.right(), wellOrigin.x(), kWellCols,
                                   grid.pitch(), grid.overlap());
    for (int r = wellRows.first; r <= wellRows.last; ++r)
        for (int c = wellCols.first; c <= wellCols.last; ++c)
            if (well(r, c).visible)
                paintBox(painter, grid.rect(wellCellRect(r, c), kWellOrigin), u, well(r, c).fill, deviceArea);
    const QPoint previewOrigin = grid.origin(kPreviewOrigin);
    const Span rows = cellSpan(deviceArea.top(), deviceArea.bottom(), previewOrigin.y(), kPreviewSize,
                               grid.pitch(), grid.overlap());
    const Span cols = cellSpan(deviceArea.left(), deviceArea.right(), previewOrigin.x(), kPreviewSize,
                               grid.pitch(), grid.overlap());
    for (int r = rows.first; r <= rows.last; ++r)
        for (int c = cols.first; c <= cols.last; ++c)
            if (preview(r, c).visible)
                paintBox(painter, grid.rect(previewCellRect(r, c), kPreviewOrigin), u, preview(r, c).fill,
                         deviceArea);
    if (!moved)
        painter.setWorldTransform(world);

    if (m_bannerVisible) {
        const QRect banner = bannerRect();
        const QRect part = banner & area;
        if (!part.isEmpty())
            painter.drawPixmap(part, bannerPixmap(m_bannerText), part.translated(-banner.topLeft()));
    }
}

} // namespace tumblo
