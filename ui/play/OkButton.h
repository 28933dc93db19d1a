// A push button with a picture at a fixed distance from its left edge and its caption centred in the rest.
#pragma once

#include <QPushButton>

namespace tumblo {

class MarginGlyphButton : public QPushButton {
    Q_OBJECT
public:
    MarginGlyphButton(const QString &caption, const QIcon &glyph, int margin, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_margin;
};

} // namespace tumblo
