// The well's cells, the preview's cells and the level banner, drawn by one widget from a mirror of what it shows.
#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>

namespace tumblo {

// Covers the play window's client area and lets the mouse through; coordinates are the client's.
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

    bool wellCellVisible(int r, int c) const { return well(r, c).visible; }
    void setWellCellVisible(int r, int c, bool visible);
    QColor wellCellColour(int r, int c) const { return well(r, c).fill; }
    void setWellCellColour(int r, int c, const QColor &colour);

    bool previewCellVisible(int r, int c) const { return preview(r, c).visible; }
    void setPreviewCellVisible(int r, int c, bool visible);
    QColor previewCellColour(int r, int c) const { return preview(r, c).fill; }
    void setPreviewCellColour(int r, int c, const QColor &colour);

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

    std::array<Cell, kWellRows * kWellCols> m_well;
    std::array<Cell, kPreviewSize * kPreviewSize> m_preview;
    QString m_bannerText;
    bool m_bannerVisible = false;
    QHash<QString, QPixmap> m_bannerCache;
};

} // namespace tumblo
