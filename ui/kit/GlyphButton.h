// SPDX-License-Identifier: GPL-3.0-or-later
// A push button with a picture placed like the dialogs' picture buttons: at a margin, or at a spacing.
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace tumblo {

class GlyphButton : public QPushButton {
    Q_OBJECT
public:
    GlyphButton(const QString &caption, const QPixmap &glyph, QWidget *parent = nullptr);

    // The picture this far from the left edge, the caption centred in the space right of it.
    void setGlyphMargin(int pixels);
    // Picture, gap and caption centred together as one group.
    void setGlyphSpacing(int pixels);
    // The margin or the spacing last set, in pixels.
    int glyphGap() const { return m_gap; }
    const QPixmap &glyph() const { return m_glyph; }
    // Shown while the button is disabled; without one the style dims the normal picture.
    void setDisabledGlyph(const QPixmap &glyph) { m_disabledGlyph = glyph; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Placement { Margin, Spacing };

    QPixmap m_glyph;
    QPixmap m_disabledGlyph;
    Placement m_placement = Placement::Spacing;
    int m_gap = 4;
};

} // namespace tumblo
