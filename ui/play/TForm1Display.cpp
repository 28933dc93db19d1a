// What the play window shows of the game: the well, the preview, the counters and the level banner.
#include "TForm1.h"

#include "CellBoard.h"

#include <QLabel>

namespace tumblo {
namespace {

constexpr Byte kBannerIdle = 100;
constexpr Byte kBannerDone = 15;

void showPiece(CellBoard *cells, const PieceGrid &piece)
{
    for (int r = 1; r <= CellBoard::kPreviewSize; ++r)
        for (int c = 1; c <= CellBoard::kPreviewSize; ++c)
            cells->setPreviewCellVisible(r, c, piece.at(r, c) == 1);
}

} // namespace

// The display operations run only once Timer3Timer has built the cells; before that no game
// can be prepared, and the one caller that may come early (a hidden-mode key) changes state only.

void TForm1::ShowBoard()
{
    if (!Cells)
        return;
    for (int r = 1; r <= CellBoard::kWellRows; ++r)
        for (int c = 1; c <= CellBoard::kWellCols; ++c) {
            const bool wanted = game.Board.at(r + 2, c + 2) != 0;
            if (wanted != Cells->wellCellVisible(r, c))
                Cells->setWellCellVisible(r, c, wanted);
        }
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
    Label4->setText(QString::number(game.Score));
    Label5->setText(QString::number(game.Lines));
    Label6->setText(QString::number(game.Level));
}

void TForm1::HideWellRow(int row)
{
    if (!Cells)
        return;
    for (int c = 1; c <= CellBoard::kWellCols; ++c)
        Cells->setWellCellVisible(row - 2, c, false);
}

void TForm1::StartLevelBanner()
{
    game.BannerTicks = 1;
    if (!Cells)
        return;
    Cells->setBannerText(QString::number(game.Level));
    Cells->setBannerVisible(true);
}

void TForm1::NamePieceSet(std::string_view name)
{
    Label11->setText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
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
    Timer4->setEnabled(true);
}

} // namespace tumblo
