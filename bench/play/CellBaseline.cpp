// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline window's paint: one outlined rectangle per changed cell.
#include "CellBaseline.h"

#include <QPainter>

namespace tumblo::bench {

CellBaseline::CellBaseline(QSize clientSize)
{
    setFixedSize(clientSize);
    setWindowTitle(QStringLiteral("baseline"));
}

void CellBaseline::drawCells(const std::vector<QRect> &cells)
{
    m_cells = cells;
    for (const QRect &cell : m_cells)
        update(cell);
}

void CellBaseline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const QRect &cell : m_cells) {
        painter.fillRect(cell, Qt::black);
        painter.fillRect(cell.adjusted(1, 1, -1, -1), Qt::yellow);
    }
}

} // namespace tumblo::bench
