// The drawn controls of the play and about windows: a filled rectangle, a raised frame, a bevelled panel.
#pragma once

#include <QColor>
#include <QFrame>
#include <QWidget>

namespace tumblo {

// A rectangle shape: a one-pixel black outline around its fill.
class ShapeRect : public QWidget {
    Q_OBJECT
public:
    explicit ShapeRect(const QColor &brush, QWidget *parent = nullptr);

    QColor brushColour() const { return m_brush; }
    void setBrushColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_brush;
};

// A raised bevelled frame drawn around an area; its inside is left alone.
class BevelFrame : public QWidget {
    Q_OBJECT
public:
    explicit BevelFrame(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A panel with a lowered outer bevel and a raised inner bevel.
class BevelPanel : public QFrame {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tumblo
