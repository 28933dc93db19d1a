// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for a fall step: a plain window that draws just the given 16×16 cells.
#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

namespace tumblo::bench {

// Each call to drawCells() asks for a repaint of exactly those cells; the paint draws each one as
// the game draws a block (a black outline around a yellow fill) and nothing else.
class CellBaseline : public QWidget {
public:
    explicit CellBaseline(QSize clientSize);
    void drawCells(const std::vector<QRect> &cells);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<QRect> m_cells;
};

} // namespace tumblo::bench
