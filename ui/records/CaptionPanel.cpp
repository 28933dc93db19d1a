// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the captioned panel.
#include "CaptionPanel.h"

#include <QPainter>

namespace tumblo {

CaptionPanel::CaptionPanel(const QString &caption, QWidget *parent)
    : QFrame(parent), m_caption(caption)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void CaptionPanel::paintEvent(QPaintEvent *event)
{
    {
        // This painter must be gone before QFrame::paintEvent opens its own, since a widget takes
        // one active painter at a time.
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // The contents rectangle excludes the frame's width, so the border drawn afterwards
        // surrounds the caption.
        painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
    }
    QFrame::paintEvent(event);
}

} // namespace tumblo
