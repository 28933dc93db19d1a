// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the button's frame with the style, then the picture and caption where the layout wants them.
#include "GlyphButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tumblo {

// Draws a push button in two passes: the style paints the bare frame, then the picture and caption
// are placed by hand. The two setters share one gap field, so the later call decides both the
// placement and what the gap means, and each requests a repaint. paintEvent reads that state
// afresh every time.
GlyphButton::GlyphButton(const QString &caption, const QPixmap &glyph, QWidget *parent)
    : QPushButton(caption, parent), m_glyph(glyph)
{
}

void GlyphButton::setGlyphMargin(int pixels)
{
    m_placement = Placement::Margin;
    m_gap = pixels;
    update();
}

void GlyphButton::setGlyphSpacing(int pixels)
{
    m_placement = Placement::Spacing;
    m_gap = pixels;
    update();
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The option is emptied after the caption is saved; otherwise the style would draw its own
    // text beneath the one placed below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option); // frame, fill and focus rectangle

    QPixmap glyph = m_glyph;
    if (!isEnabled()) {
        glyph = !m_disabledGlyph.isNull()
                    ? m_disabledGlyph
                    : style()->generatedIconPixmap(QIcon::Disabled, m_glyph, &option);
    }

    QRect area = rect();
    // Picture and caption are both positioned from this area, so they shift together while the
    // button is down.
    if (isDown() || isChecked()) {
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const int glyphTop = area.top() + (area.height() - glyph.height()) / 2;
    const int textWidth = option.fontMetrics.horizontalAdvance(caption);
    QRect textRect;
    if (m_placement == Placement::Margin) {
        painter.drawPixmap(area.left() + m_gap, glyphTop, glyph);
        const int restLeft = area.left() + m_gap + glyph.width();
        // QRect::right() is left + width - 1, so the 1 is added back to reach the true edge.
        textRect = QRect(restLeft, area.top(), area.right() + 1 - restLeft, area.height());
    } else {
        // With a width of 100, an 18-pixel picture, gap 4 and a 40-pixel caption, total is 62, the
        // picture starts at 19 and the caption at 41.
        const int total = glyph.width() + m_gap + textWidth;
        const int glyphLeft = area.left() + (area.width() - total) / 2;
        painter.drawPixmap(glyphLeft, glyphTop, glyph);
        textRect = QRect(glyphLeft + glyph.width() + m_gap, area.top(), textWidth, area.height());
    }
    painter.drawItemText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                         isEnabled(), caption, QPalette::ButtonText);
}

} // namespace tumblo
