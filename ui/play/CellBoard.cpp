// Painting of the canvas from its mirror of what the play window shows.
#include "CellBoard.h"

#include "Fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace tumblo {
namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kBannerRed = qRgb(255, 0, 0);

QFont bannerFont() { return uiFont(Face::Song, pointsToPixels(144), Weight::Bold); }

// The part inside area of a cell: a one-pixel black outline around its fill.
void paintCell(QPainter &painter, const QRect &rect, const QColor &fill, const QRect &area)
{
    painter.fillRect(rect & area, Qt::black);
    const QRect inside = rect.adjusted(1, 1, -1, -1) & area;
    if (!inside.isEmpty())
        painter.fillRect(inside, fill);
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// First and last of count cells laid out from origin at the cells' pitch that reach into the
// pixels lo..hi; first > last when none does. Neighbours share their outline's pixels.
struct Span {
    int first;
    int last;
};

Span cellSpan(int lo, int hi, int origin, int count)
{
    const int pitch = CellBoard::kPitch;
    return {qMax(1, floorDiv(lo - origin - (CellBoard::kCellSize - pitch), pitch) + 1),
            qMin(count, floorDiv(hi - origin, pitch) + 1)};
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
    return QRect(5 + kPitch * (c - 1), 5 + kPitch * (r - 1), kCellSize, kCellSize);
}

QRect CellBoard::previewCellRect(int r, int c)
{
    return QRect(205 + kPitch * (c - 1), 30 + kPitch * (r - 1), kCellSize, kCellSize);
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

void CellBoard::setWellCellVisible(int r, int c, bool visible)
{
    setCell(well(r, c), wellCellRect(r, c), visible, well(r, c).fill);
}

void CellBoard::setWellCellColour(int r, int c, const QColor &colour)
{
    setCell(well(r, c), wellCellRect(r, c), well(r, c).visible, colour);
}

void CellBoard::setPreviewCellVisible(int r, int c, bool visible)
{
    setCell(preview(r, c), previewCellRect(r, c), visible, preview(r, c).fill);
}

void CellBoard::setPreviewCellColour(int r, int c, const QColor &colour)
{
    setCell(preview(r, c), previewCellRect(r, c), preview(r, c).visible, colour);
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
    // Bottom to top: window background, frame, well background, cells, banner.
    const bool background = !m_background.isHidden();
    if (!background || !m_background.geometry().adjusted(1, 1, -1, -1).contains(area)) {
        painter.fillRect(area, palette().window());
        if (!m_frame.isHidden() && m_frame.touches(area)) {
            painter.save();
            painter.setClipRect(area);
            m_frame.paint(painter);
            painter.restore();
        }
    }
    if (background && m_background.geometry().intersects(area))
        m_background.paint(painter, area);

    const Span wellRows = cellSpan(area.top(), area.bottom(), wellCellRect(1, 1).top(), kWellRows);
    const Span wellCols = cellSpan(area.left(), area.right(), wellCellRect(1, 1).left(), kWellCols);
    for (int r = wellRows.first; r <= wellRows.last; ++r)
        for (int c = wellCols.first; c <= wellCols.last; ++c)
            if (well(r, c).visible)
                paintCell(painter, wellCellRect(r, c), well(r, c).fill, area);
    const QPoint previewOrigin = previewCellRect(1, 1).topLeft();
    const Span rows = cellSpan(area.top(), area.bottom(), previewOrigin.y(), kPreviewSize);
    const Span cols = cellSpan(area.left(), area.right(), previewOrigin.x(), kPreviewSize);
    for (int r = rows.first; r <= rows.last; ++r)
        for (int c = cols.first; c <= cols.last; ++c)
            if (preview(r, c).visible)
                paintCell(painter, previewCellRect(r, c), preview(r, c).fill, area);

    if (m_bannerVisible) {
        const QRect banner = bannerRect();
        const QRect part = banner & area;
        if (!part.isEmpty())
            painter.drawPixmap(part, bannerPixmap(m_bannerText), part.translated(-banner.topLeft()));
    }
}

} // namespace tumblo
