// SPDX-License-Identifier: GPL-3.0-or-later
// What the play window tells assistive technology: names, the play area's description, news.
#include "TForm1.h"

#include "Announcer.h"
#include "Catalogue.h"
#include "CellBoard.h"
#include "PlayAreaAccessible.h"
#include "ShapeNames.h"

#include <QLabel>
#include <QPushButton>

namespace tumblo {
namespace {

// The catalogue type whose blocks the preview shows, or 0.
int previewType(const CellBoard &cells)
{
    for (int type = 1; type <= kTypeCount; ++type) {
        const PieceGrid shape = CatalogueShape(type);
        bool same = true;
        for (int r = 1; r <= CellBoard::kPreviewSize && same; ++r)
            for (int c = 1; c <= CellBoard::kPreviewSize && same; ++c)
                same = cells.previewCellVisible(r, c) == (shape.at(r, c) == 1);
        if (same)
            return type;
    }
    return 0;
}

// Rows from the well's floor up to its highest block.
int stackHeight(const CellBoard &cells)
{
    for (int r = 1; r <= CellBoard::kWellRows; ++r)
        for (int c = 1; c <= CellBoard::kWellCols; ++c)
            if (cells.wellCellVisible(r, c))
                return CellBoard::kWellRows - r + 1;
    return 0;
}

} // namespace

void TForm1::SetUpAccess(CellBoard &canvas)
{
    // Each counter's caption labels its value.
    Label1->setBuddy(Label4);
    Label2->setBuddy(Label5);
    Label3->setBuddy(Label6);
    // Exposed before anything asks for its interface, which is then built once and kept.
    ExposePlayArea(canvas, [this] { return DescribePlayArea(); });
    canvas.setAccessibleName(QStringLiteral("游戏区"));
    m_announcer = new Announcer(centralWidget());
}

QString TForm1::DescribePlayArea() const
{
    QString state;
    switch (State()) {
    case PlayState::Running: state = QStringLiteral("游戏进行中"); break;
    case PlayState::Paused: state = QStringLiteral("游戏已暂停"); break;
    case PlayState::Over: state = QStringLiteral("游戏结束"); break;
    case PlayState::Waiting: state = QStringLiteral("游戏未开始"); break;
    }
    QString text = QStringLiteral("%1。分数 %2, 层数 %3, 等级 %4。")
                       .arg(state, Label4->text(), Label5->text(), Label6->text());
    if (!Cells)
        return text;
    text += QStringLiteral("方块堆高 %1 行。").arg(stackHeight(*Cells));
    if (const int type = previewType(*Cells))
        text += QStringLiteral("下一个方块: %1。").arg(ShapeFormName(type));
    if (Cells->bannerVisible())
        text += QStringLiteral("显示等级 %1。").arg(Cells->bannerText());
    return text;
}

void TForm1::Announce(Happening happening)
{
    switch (happening) {
    case Happening::Start:
        m_announcer->say(QStringLiteral("游戏开始, 等级 %1").arg(game.Level));
        break;
    case Happening::Pause:
        m_announcer->say(QStringLiteral("游戏暂停"));
        break;
    case Happening::Continue:
        m_announcer->say(QStringLiteral("游戏继续"));
        break;
    case Happening::LevelRise:
        // A game's start raises the banner too, and its own news already names the level.
        if (!m_announcer->pending())
            m_announcer->say(QStringLiteral("升到等级 %1").arg(game.Level));
        break;
    case Happening::End:
        m_announcer->say(
            QStringLiteral("游戏结束, 分数 %1, 层数 %2").arg(game.Score).arg(game.Lines));
        // Spoken now, before a window of the record check opens and takes the voice.
        m_announcer->flush();
        break;
    }
}

} // namespace tumblo
