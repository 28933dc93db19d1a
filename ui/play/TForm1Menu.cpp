// SPDX-License-Identifier: GPL-3.0-or-later
// The menu: new game, the windows opened with play frozen, the two colours, and exit.
#include "TForm1.h"

#include "AppWindows.h"
#include "CellBoard.h"
#include "DialogFrame.h"
#include "ModalFrame.h"
#include "PieceSetExchange.h"
#include "PlayInput.h"
#include "Shapes.h"
#include "StartSettingsExchange.h"
#include "TAboutBox.h"
#include "TForm3.h"
#include "HelpWindow.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QMenuBar>

namespace tumblo {
namespace {

// After a cancel the chooser's colour is the one it was given, so writing it back changes nothing.
QColor chooseColour(QColorDialog *dialog, const QColor &current)
{
    dialog->setCurrentColor(current);
    return dialog->exec() == QDialog::Accepted ? dialog->selectedColor() : current;
}

} // namespace

void TForm1::BuildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setFocusPolicy(Qt::NoFocus);
    G1 = bar->addMenu(QStringLiteral("游戏(&G)"));
    N1 = G1->addAction(QStringLiteral("重新游戏(&N)"), this, &TForm1::N1Click);
    S1 = G1->addAction(QStringLiteral("最高纪录(&S)..."), this, &TForm1::S1Click);
    G1->addSeparator();
    T1 = G1->addAction(QStringLiteral("开局设定(&T)..."), this, &TForm1::T1Click);
    B1 = G1->addAction(QStringLiteral("方块类型(&B)..."), this, &TForm1::B1Click);
    C2 = G1->addAction(QStringLiteral("方块颜色(&C)..."), this, &TForm1::C2Click);
    A2 = G1->addAction(QStringLiteral("背景颜色(&A)..."), this, &TForm1::A2Click);
    G1->addSeparator();
    X1 = G1->addAction(QStringLiteral("退出游戏(&X)"), this, &TForm1::X1Click);
    H1 = bar->addMenu(QStringLiteral("帮助(&H)"));
    C1 = H1->addAction(QStringLiteral("帮助内容(&C)..."), this, &TForm1::C1Click);
    H1->addSeparator();
    A1 = H1->addAction(QStringLiteral("关于游戏(&A)..."), this, &TForm1::A1Click);
}

// Every command but exit waits for the start-up tick: until it has run there are no cells to
// colour, no first game to replace, and the about window is still up as the splash.
// A window's first opening builds it inside the frame, with play already frozen.

void TForm1::N1Click()
{
    if (!startupDone())
        return;
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    game.NewGame();
}

void TForm1::S1Click()
{
    if (!startupDone())
        return;
    RunFramed(game.TimersBeforeDialog, [this] { m_windows.Form3->exec(); });
}

void TForm1::T1Click()
{
    if (!startupDone())
        return;
    RunFramed(game.TimersBeforeDialog,
              [this] { StartSettingsExchange(game, *m_windows.BtnBottomDlg); });
}

void TForm1::B1Click()
{
    if (!startupDone())
        return;
    RunFramed(game.TimersBeforeDialog,
              [this] { PieceSetExchange(game, *m_windows.Form2, PieceSetBoxes); });
}

void TForm1::RunFramed(Array1<Byte, 2> &saved, const std::function<void()> &openWindow)
{
    {
        const PlayInput::Hold hold(*m_input);
        RunInModalFrame(*Timer1, *Timer2, saved, [&] {
            openWindow();
            TakeUnplugAway(saved);
        });
    }
    TakeKeyboardBack();
}

QColorDialog *TForm1::colourDialog()
{
    // Built on first use: it is heavy, and most games never open it.
    if (!ColorDialog1)
        ColorDialog1 = NewColourChooser(this);
    return ColorDialog1;
}

void TForm1::ApplyBlockColour(const QColor &colour)
{
    for (int r = 1; r <= CellBoard::kWellRows; ++r)
        for (int c = 1; c <= CellBoard::kWellCols; ++c)
            Cells->setWellCellColour(r, c, colour);
    for (int r = 1; r <= CellBoard::kPreviewSize; ++r)
        for (int c = 1; c <= CellBoard::kPreviewSize; ++c)
            Cells->setPreviewCellColour(r, c, colour);
}

void TForm1::C2Click()
{
    if (!startupDone())
        return;
    Array1<Byte, 2> timersBefore;
    RunFramed(timersBefore, [this] {
        ApplyBlockColour(chooseColour(colourDialog(), Cells->wellCellColour(1, 1)));
    });
}

void TForm1::A2Click()
{
    if (!startupDone())
        return;
    Array1<Byte, 2> timersBefore;
    RunFramed(timersBefore, [this] {
        Shape1->setBrushColour(chooseColour(colourDialog(), Shape1->brushColour()));
    });
}

void TForm1::X1Click() { close(); }

void TForm1::C1Click()
{
    if (!startupDone())
        return;
    RunFramed(game.TimersBeforeDialog, [this] { m_windows.Form4->exec(); });
}

void TForm1::A1Click()
{
    if (!startupDone())
        return;
    RunFramed(game.TimersBeforeDialog, [this] { m_windows.AboutBox->exec(); });
}

} // namespace tumblo
