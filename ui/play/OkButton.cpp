// Painting of the picture button: the style's bevel, then the picture and the caption placed by hand.
#include "OkButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tumblo {

// Paints the button in two passes: the style draws the bare button, then the picture goes at the
// fixed margin and the caption into the width left over.
MarginGlyphButton::MarginGlyphButton(const QString &caption, const QIcon &glyph, int margin,
                                     QWidget *parent)
    : QPushButton(glyph, caption, parent), m_margin(margin)
{
}

void MarginGlyphButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    const QIcon glyph = option.icon;
    // Emptied after copying, so the style draws neither and they don't appear twice; iconSize
    // stays set for the layout below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QSize glyphSize = option.iconSize;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QRect glyphRect(m_margin, (height() - glyphSize.height()) / 2, glyphSize.width(),
                          glyphSize.height());
    glyph.paint(&painter, glyphRect, Qt::AlignCenter, mode);
    // right() is the last pixel inside the picture: margin 8 and width 16 give 23, so the caption
    // starts at 24.
    const QRect captionRect(glyphRect.right() + 1, 0, width() - glyphRect.right() - 1, height());
    painter.drawItemText(captionRect, Qt::AlignCenter, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
}

} // namespace tumblo
