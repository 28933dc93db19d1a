// Painting of the drawn controls.
#include "Shapes.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tumblo {
namespace {

// Width of the raised frame's two shade lines.
constexpr int kBevelWidth = 2;

} // namespace

void CanvasItem::setGeometry(int left, int top, int width, int height)
{
    const QRect rect(left, top, width, height);
    if (rect == m_rect)
        return;
    repaint();
    m_rect = rect;
    repaint();
}

void CanvasItem::setVisible(bool visible)
{
    if (visible == m_shown)
        return;
    m_shown = visible;
    // Painted or uncovered either way.
    m_canvas->update(m_rect);
}

void CanvasItem::repaint() const
{
    if (m_shown)
        m_canvas->update(m_rect);
}

void ShapeRect::setBrushColour(const QColor &colour)
{
    if (colour == m_brush)
        return;
    m_brush = colour;
    repaint();
}

void ShapeRect::paint(QPainter &painter, const QRect &area) const
{
    const QRect outer = geometry();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    painter.fillRect(inner & area, m_brush);
    if (inner.contains(area))
        return;
    // The one-pixel black outline, edge by edge.
    const QRect edges[] = {
        QRect(outer.left(), outer.top(), outer.width(), 1),
        QRect(outer.left(), outer.bottom(), outer.width(), 1),
        QRect(outer.left(), outer.top() + 1, 1, outer.height() - 2),
        QRect(outer.right(), outer.top() + 1, 1, outer.height() - 2),
    };
    for (const QRect &edge : edges) {
        const QRect part = edge & area;
        if (!part.isEmpty())
            painter.fillRect(part, Qt::black);
    }
}

bool BevelFrame::touches(const QRect &area) const
{
    const QRect rect = geometry();
    return rect.intersects(area)
           && !rect.adjusted(kBevelWidth, kBevelWidth, -kBevelWidth, -kBevelWidth).contains(area);
}

void BevelFrame::paint(QPainter &painter) const
{
    qDrawShadeRect(&painter, geometry(), canvas()->palette(), false, 1, 0);
}

BevelPanel::BevelPanel(QWidget *parent) : QFrame(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

} // namespace tumblo
