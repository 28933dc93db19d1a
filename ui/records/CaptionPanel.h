// A panel with a caption drawn behind its children, and the delete button's picture.
#pragma once

#include <QFrame>
#include <QPixmap>

namespace tumblo {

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
enum class GlyphLook { Normal, Disabled };
QPixmap DeleteRecordsGlyph(GlyphLook look);

} // namespace tumblo
