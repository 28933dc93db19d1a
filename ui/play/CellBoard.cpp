// Painting of the cells and the banner from the mirror.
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

void paintCell(QPainter &painter, const QRect &rect, const QColor &fill)
{
    // The one-pixel black outline of a rectangle shape, its fill inside.
    painter.fillRect(rect, Qt::black);
    painter.fillRect(rect.adjusted(1, 1, -1, -1), fill);
}

} // namespace

CellBoard::CellBoard(QWidget *parent) : QWidget(parent)
{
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
    const QRect dirty = event->rect();
    // Cells above the background, the banner above the cells; hidden cells leave the background.
    for (int r = 1; r <= kWellRows; ++r)
        for (int c = 1; c <= kWellCols; ++c) {
            const QRect rect = wellCellRect(r, c);
            if (well(r, c).visible && rect.intersects(dirty))
                paintCell(painter, rect, well(r, c).fill);
        }
    for (int r = 1; r <= kPreviewSize; ++r)
        for (int c = 1; c <= kPreviewSize; ++c) {
            const QRect rect = previewCellRect(r, c);
            if (preview(r, c).visible && rect.intersects(dirty))
                paintCell(painter, rect, preview(r, c).fill);
        }
    if (m_bannerVisible && bannerRect().intersects(dirty))
        painter.drawPixmap(kBannerLeft, kBannerTop, bannerPixmap(m_bannerText));
}

} // namespace tumblo
