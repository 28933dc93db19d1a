// Painting of the glyph button and the captioned panel.
#include "GlyphButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tumblo {

GlyphButton::GlyphButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setIconSize(QSize(16, 16));
}

void GlyphButton::setGlyphSpacing(int pixels)
{
    // An unchanged value costs no repaint. A new one only schedules painting, where paintEvent
    // reads the gap afresh.
    if (pixels != m_glyphSpacing) {
        m_glyphSpacing = pixels;
        update();
    }
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    // The style draws the frame; the label is laid out here because styles fix the glyph gap.
    QStylePainter painter(this);
    QStyleOptionButton option;
    // Copies the button's current state into the option, which the bevel, contents and focus
    // rectangles below all share.
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // While the button is held down, glyph and caption move together by the style's own shift,
    // because both are placed from this rectangle.
    if (isDown())
        content.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const bool hasGlyph = !icon().isNull();
    const int glyphWidth = hasGlyph ? iconSize().width() + m_glyphSpacing : 0;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Glyph, gap and caption are centred as one block: with content 100 wide from 0, a 16 pixel
    // glyph, gap 4 and text 40, x is 20 and the caption starts at 40. A label wider than the
    // content overhangs both sides about equally.
    int x = content.left() + (content.width() - glyphWidth - textWidth) / 2;
    if (hasGlyph) {
        const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatio(),
                                            isEnabled() ? QIcon::Normal : QIcon::Disabled);
        painter.drawPixmap(x, content.top() + (content.height() - iconSize().height()) / 2, glyph);
        x += glyphWidth;
    }
    // The spare pixel of width cannot move the caption, which is left-aligned.
    const QRect textRect(x, content.top(), textWidth + 1, content.height());
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(),
                         QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

CaptionPanel::CaptionPanel(const QString &caption, QWidget *parent)
    : QFrame(parent), m_caption(caption)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void CaptionPanel::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before QFrame::paintEvent starts its own, since a
        // widget takes only one active painter at a time.
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
    }
    QFrame::paintEvent(event);
}

} // namespace tumblo
