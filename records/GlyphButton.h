// Push button with a small picture left of its caption at a chosen distance, and a panel with a
// caption drawn behind its children.
#pragma once

#include <QFrame>
#include <QPushButton>

namespace tumblo {

class GlyphButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GlyphButton(const QString &text, QWidget *parent = nullptr);

    // Pixels between the glyph and the caption.
    int glyphSpacing() const { return m_glyphSpacing; }
    void setGlyphSpacing(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_glyphSpacing = 4;
};

// A raised panel whose caption is painted centred under the child widgets, as a watermark.
class CaptionPanel : public QFrame
{
    Q_OBJECT
public:
    explicit CaptionPanel(const QString &caption, QWidget *parent = nullptr);
    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

// The delete button's picture: a blank white sheet with a folded corner in short yellow rays.
QIcon DeleteRecordsGlyph();

} // namespace tumblo
