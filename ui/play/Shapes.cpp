// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn controls' changes, and the bevelled panel's painting.
#include "Shapes.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tumblo {

void CanvasItem::setGeometry(int left, int top, int width, int height)
{
    const QRect rect(left, top, width, height);
    if (rect == m_rect)
        return;
    // The old rectangle is queued before the move and the new one after it, or the item would
    // linger at its former place.
    repaint();
    m_rect = rect;
    repaint();
}

void CanvasItem::setVisible(bool visible)
{
    if (visible == m_shown)
        return;
    // The canvas is asked directly below, since repaint() skips an item already marked hidden.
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

BevelPanel::BevelPanel(QWidget *parent) : QFrame(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    // One pixel in on each side: in a 281 by 161 panel the raised bevel measures 279 by 159, just
    // inside the sunken one.
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

} // namespace tumblo
