// SPDX-License-Identifier: GPL-3.0-or-later
// What the play window shows of the game: the well, the preview, the counters and the level banner.
#include "TForm1.h"

#include "CellBoard.h"

#include <QLabel>

namespace tumblo {
namespace {

constexpr Byte kBannerDone = 15;

void showPiece(CellBoard *cells, const PieceGrid &piece)
{
    cells->setPreviewCellsVisible([&piece](int r, int c) { return piece.at(r, c) == 1; });
}

// A label is repainted only when its text really changes.
void setLabelText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// The display operations run only once Timer3Timer has built the cells; before that no game
// can be prepared, and the one caller that may come early (a hidden-mode key) changes state only.

void TForm1::ShowBoard()
{
    if (!Cells)
        return;
    // Only the cells that differ change, all of them repainted with one update.
    Cells->setWellCellsVisible([this](int r, int c) { return game.Board.at(r + 2, c + 2) != 0; });
}

void TForm1::ShowNextPiece()
{
    if (Cells)
        showPiece(Cells, game.NextPiece);
}

void TForm1::ShowFirstPiece()
{
    if (Cells)
        showPiece(Cells, game.CurrentPiece);
}

void TForm1::ShowCounters()
{
    setLabelText(Label4, QString::number(game.Score));
    setLabelText(Label5, QString::number(game.Lines));
    setLabelText(Label6, QString::number(game.Level));
}

void TForm1::HideWellRow(int row)
{
    if (!Cells)
        return;
    const int hidden = row - 2;
    Cells->setWellCellsVisible(
        [this, hidden](int r, int c) { return r != hidden && Cells->wellCellVisible(r, c); });
}

void TForm1::StartLevelBanner()
{
    game.BannerTicks = 1;
    // Timer4 runs only while a banner is up. Its first tick comes where that of a timer ticking
    // since start-up would, so the banner stays up as long as under such a timer; a banner
    // started again while up keeps the count running.
    Timer4->setEnabledAfter(MsToNextTick(m_bannerPhase.elapsed(), Timer4->interval()));
    Announce(Happening::LevelRise);
    if (!Cells)
        return;
    Cells->setBannerText(QString::number(game.Level));
    Cells->setBannerVisible(true);
}

void TForm1::NamePieceSet(std::string_view name)
{
    m_pieceSetName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    Label11->setText(m_pieceSetName);
}

void TForm1::Timer4Timer()
{
    Timer4->setEnabled(false);
    if (game.BannerTicks != kBannerIdle) {
        game.BannerTicks = static_cast<Byte>(game.BannerTicks + 1);
        if (game.BannerTicks == kBannerDone) {
            if (Cells)
                Cells->setBannerVisible(false);
            game.BannerTicks = kBannerIdle;
        }
    }
    // With the banner down there is nothing to count until the next one.
    if (game.BannerTicks != kBannerIdle)
        Timer4->setEnabled(true);
}

} // namespace tumblo
