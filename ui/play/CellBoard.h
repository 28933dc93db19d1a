// SPDX-License-Identifier: GPL-3.0-or-later
// The play window's canvas: background, well frame and background, cells, preview and level banner in one widget.
#pragma once

#include "Shapes.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>

namespace tumblo {

// Covers the play window's client area under every other control and lets the mouse through;
// coordinates are the client's. It is opaque: each paint draws, inside the dirty area only, the
// window background, the well's frame and background shape, the visible cells and the banner.
// Only the parts that change are repainted: every setter updates just its own rectangle.
class CellBoard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWellRows = 25;
    static constexpr int kWellCols = 12;
    static constexpr int kPreviewSize = 5;
    static constexpr int kCellSize = 16;
    static constexpr int kPitch = 15;
    static constexpr int kBannerLeft = 45;
    static constexpr int kBannerTop = 90;

    explicit CellBoard(QWidget *parent);

    // Row r, column c from 1, as the well and the preview count them.
    static QRect wellCellRect(int r, int c);
    static QRect previewCellRect(int r, int c);

    // The raised frame around the well and the well's background, drawn under the cells.
    BevelFrame *frame() { return &m_frame; }
    ShapeRect *wellBackground() { return &m_background; }

    bool wellCellVisible(int r, int c) const { return well(r, c).visible; }
    void setWellCellVisible(int r, int c, bool visible);
    QColor wellCellColour(int r, int c) const { return well(r, c).fill; }
    void setWellCellColour(int r, int c, const QColor &colour);
    // Sets every well cell to wanted(r, c) and repaints the changed cells with one update.
    template <typename Wanted> void setWellCellsVisible(Wanted &&wanted);

    bool previewCellVisible(int r, int c) const { return preview(r, c).visible; }
    void setPreviewCellVisible(int r, int c, bool visible);
    QColor previewCellColour(int r, int c) const { return preview(r, c).fill; }
    void setPreviewCellColour(int r, int c, const QColor &colour);
    // Sets every preview cell to wanted(r, c) and repaints the changed cells with one update.
    template <typename Wanted> void setPreviewCellsVisible(Wanted &&wanted);

    // The banner sizes itself to its text, like a label.
    QString bannerText() const { return m_bannerText; }
    void setBannerText(const QString &text);
    bool bannerVisible() const { return m_bannerVisible; }
    void setBannerVisible(bool visible);
    QRect bannerRect() const;
    // How many banner texts have been rendered so far; each is drawn once and then only copied.
    int renderedBannerCount() const { return m_bannerCache.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Cell {
        bool visible = false;
        QColor fill;
    };

    Cell &well(int r, int c) { return m_well[(r - 1) * kWellCols + (c - 1)]; }
    const Cell &well(int r, int c) const { return m_well[(r - 1) * kWellCols + (c - 1)]; }
    Cell &preview(int r, int c) { return m_preview[(r - 1) * kPreviewSize + (c - 1)]; }
    const Cell &preview(int r, int c) const { return m_preview[(r - 1) * kPreviewSize + (c - 1)]; }
    const QPixmap &bannerPixmap(const QString &text);
    void setCell(Cell &cell, const QRect &rect, bool visible, const QColor &fill);
    // The logical area to repaint for cells of the well or the preview, whose device pixels may lie
    // a little off their logical place at a fractional scale factor.
    QRect repaintRect(const QRect &cells, QPoint origin) const;
    QRect wellRepaintRect(const QRect &cells) const;
    QRect previewRepaintRect(const QRect &cells) const;
    void paintArea(QPainter &painter, const QRect &area);

    BevelFrame m_frame;
    ShapeRect m_background;
    std::array<Cell, kWellRows * kWellCols> m_well;
    std::array<Cell, kPreviewSize * kPreviewSize> m_preview;
    QString m_bannerText;
    bool m_bannerVisible = false;
    QHash<QString, QPixmap> m_bannerCache;
};

template <typename Wanted> void CellBoard::setWellCellsVisible(Wanted &&wanted)
{
    QRect changed;
    for (int r = 1; r <= kWellRows; ++r)
        for (int c = 1; c <= kWellCols; ++c) {
            Cell &cell = well(r, c);
            const bool visible = wanted(r, c);
            if (visible != cell.visible) {
                cell.visible = visible;
                changed |= wellCellRect(r, c);
            }
        }
    if (!changed.isNull())
        update(wellRepaintRect(changed));
}

template <typename Wanted> void CellBoard::setPreviewCellsVisible(Wanted &&wanted)
{
    QRect changed;
    for (int r = 1; r <= kPreviewSize; ++r)
        for (int c = 1; c <= kPreviewSize; ++c) {
            Cell &cell = preview(r, c);
            const bool visible = wanted(r, c);
            if (visible != cell.visible) {
                cell.visible = visible;
                changed |= previewCellRect(r, c);
            }
        }
    if (!changed.isNull())
        update(previewRepaintRect(changed));
}

} // namespace tumblo
