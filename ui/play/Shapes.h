// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn controls of the play and about windows: a filled rectangle, a raised frame, a bevelled panel.
#pragma once

#include <QColor>
#include <QFrame>
#include <QRect>
#include <QWidget>


namespace tumblo {

// A drawn control that is no widget of its own: the canvas it stands on paints it, under
// everything else the canvas draws, and every change asks the canvas to repaint its rectangle.
class CanvasItem {
public:
    explicit CanvasItem(QWidget *canvas) : m_canvas(canvas) {}
    CanvasItem(const CanvasItem &) = delete;
    CanvasItem &operator=(const CanvasItem &) = delete;

    QRect geometry() const { return m_rect; }
    void setGeometry(int left, int top, int width, int height);
    // Shown with its canvas unless hidden, like a child widget.
    bool isVisible() const { return m_shown && m_canvas->isVisible(); }
    bool isHidden() const { return !m_shown; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

protected:
    void repaint() const;
    QWidget *canvas() const { return m_canvas; }

private:
    QWidget *m_canvas;
    QRect m_rect;
    bool m_shown = true;
};

// A rectangle shape: a one-pixel black outline around its fill.
class ShapeRect : public CanvasItem {
public:
    ShapeRect(const QColor &brush, QWidget *canvas) : CanvasItem(canvas), m_brush(brush) {}

    QColor brushColour() const { return m_brush; }
    void setBrushColour(const QColor &colour);

private:
    QColor m_brush;
};

// A raised bevelled frame drawn around an area; its inside is left alone.
class BevelFrame : public CanvasItem {
public:
    using CanvasItem::CanvasItem;
};

// A panel with a lowered outer bevel and a raised inner bevel.
class BevelPanel : public QFrame {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tumblo
