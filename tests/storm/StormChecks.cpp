// SPDX-License-Identifier: GPL-3.0-or-later
// The storm's invariants over the play window and the game state it drives.
#include "StormChecks.h"

#include "AppWindows.h"
#include "CellBoard.h"
#include "PieceSetDialog.h"
#include "StartSettingsDialog.h"
#include "TForm1.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>

namespace tumblo::storm {
namespace {

// Compares the game state with what the windows show and returns each mismatch as a line of text,
// an empty string meaning none. CheckPlayState goes from the timers, button caption and label to
// the board rules, then passes its fault list to checkDisplay for the cells, preview, counters and
// banner. CheckBuiltWindows compares the dialogs that exist so far, and CheckFrozen serves while a
// modal window is open. The checks only read the form and its game.
constexpr Byte kWall = 2;
// The BannerTicks value that goes with a hidden banner and a stopped Timer4; otherwise the ticks
// must lie in 1 to 14.
constexpr Byte kBannerIdle = 100;

const QString kStart = QStringLiteral("开始");
const QString kPause = QStringLiteral("暂停");
const QString kContinue = QStringLiteral("继续");
const QString kGameOver = QStringLiteral("游戏结束");

// Label11 must hold one of these names before the first game and during a game; only the game-over
// notice may replace them.
bool isSetName(const QString &text)
{
    return text == QString::fromUtf8(kSetSeven) || text == QString::fromUtf8(kSetFourteen)
           || text == QString::fromUtf8(kSetCustom);
}

bool wallsIntact(const BoardGrid &board)
{
    for (int r = 1; r <= BoardGrid::rows; ++r)
        for (int c = 1; c <= BoardGrid::cols; ++c) {
            // The interior is rows 3 to 27 and columns 3 to 14, so well cell (1,1) in checkDisplay
            // is board cell (3,3).
            const bool wall = r <= 2 || r >= 28 || c <= 2 || c >= 15;
            // The inequality fails both ways: a wall cell that was overwritten, and a wall value
            // that strayed into the interior.
            if (wall != (board.at(r, c) == kWall))
                return false;
        }
    return true;
}

BoardGrid stamped(const Game &g)
{
    BoardGrid board = g.SettledBoard;
    // Piece and board both count from 1, hence the minus 1: with PieceY 3 and PieceX 7, piece cell
    // (2,4) lands on board cell (4,10).
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (g.CurrentPiece.at(i, j) == 1)
                board.at(g.PieceY + i - 1, g.PieceX + j - 1) = 1;
    return board;
}

QString boardText(const BoardGrid &board)
{
    QString text;
    for (int r = 1; r <= BoardGrid::rows; ++r) {
        text += QStringLiteral("    ");
        // Prints 0 as '.', 1 as '#' and 2 as '='. A larger value also prints as '.', which keeps
        // the index inside the literal.
        for (int c = 1; c <= BoardGrid::cols; ++c)
            text += QLatin1Char(".#="[board.at(r, c) <= 2 ? board.at(r, c) : 0]);
        text += u'\n';
    }
    return text;
}

void checkDisplay(const TForm1 &form, bool waitingFirstGame, QStringList &faults)
{
    const Game &g = form.game;
    const CellBoard *cells = form.Cells;
    // Everything below reads through this pointer, so a missing one ends the check here.
    if (!cells) {
        faults << QStringLiteral("start-up done but no cells");
        return;
    }
    for (int r = 1; r <= CellBoard::kWellRows; ++r)
        for (int c = 1; c <= CellBoard::kWellCols; ++c)
            if (cells->wellCellVisible(r, c) != (g.Board.at(r + 2, c + 2) != 0)) {
                faults << QStringLiteral("well cell (%1,%2) shown %3, board %4")
                              .arg(r).arg(c).arg(cells->wellCellVisible(r, c))
                              .arg(g.Board.at(r + 2, c + 2));
                // One wrong cell is enough: the preview, counters and banner are then not
                // compared, which keeps the report short.
                return;
            }
    auto previewShows = [cells](const PieceGrid &piece) {
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                if (cells->previewCellVisible(r, c) != (piece.at(r, c) == 1))
                    return false;
        return true;
    };
    // Until the first game starts, the piece on preview may still be CurrentPiece; from then on
    // only NextPiece is accepted.
    if (!previewShows(g.NextPiece) && !(waitingFirstGame && previewShows(g.CurrentPiece)))
        faults << QStringLiteral("preview shows neither the next piece nor the first one");
    if (form.Label4->text() != QString::number(g.Score)
        || form.Label5->text() != QString::number(g.Lines)
        || form.Label6->text() != QString::number(g.Level))
        faults << QStringLiteral("counters show %1/%2/%3, state %4/%5/%6")
                      .arg(form.Label4->text(), form.Label5->text(), form.Label6->text())
                      .arg(g.Score).arg(g.Lines).arg(g.Level);
    if (cells->bannerVisible() != (g.BannerTicks != kBannerIdle))
        faults << QStringLiteral("banner shown %1 with BannerTicks %2")
                      .arg(cells->bannerVisible()).arg(g.BannerTicks);
}

} // namespace

QString CheckFrozen(const TForm1 &form)
{
    // Before start-up is done the two timers are not examined and the result is empty.
    if (!form.startupDone())
        return QString();
    if (form.Timer1->isEnabled() || form.Timer2->isEnabled())
        return QStringLiteral("play not frozen: Timer1 %1, Timer2 %2")
            .arg(form.Timer1->isEnabled()).arg(form.Timer2->isEnabled());
    return QString();
}

QString CheckBuiltWindows(const TForm1 &form)
{
    const Game &g = form.game;
    QStringList faults;
    // A dialog that has not been built gives a null pointer and is skipped, so the check itself
    // never opens one.
    if (const TBtnBottomDlg *d = form.windows().BtnBottomDlg.built()) {
        if (d->ScrollBar1->value() != g.StartRows || d->ScrollBar2->value() != g.StartLevel
            || d->Label3->text() != QString::number(g.StartRows)
            || d->Label4->text() != QString::number(g.StartLevel))
            faults << QStringLiteral("start settings show %1 (%2) rows, level %3 (%4); StartRows %5, "
                                     "StartLevel %6")
                          .arg(d->ScrollBar1->value()).arg(d->Label3->text())
                          .arg(d->ScrollBar2->value()).arg(d->Label4->text())
                          .arg(g.StartRows).arg(g.StartLevel);
    }
    if (const TForm2 *d = form.windows().Form2.built()) {
        // Each string gets one mark per piece type and then three for the sets, so a single
        // comparison covers both and the fault shows the whole state. With only set 2 chosen, the
        // tail reads 010.
        QString shown, chosen;
        for (int n = 1; n <= kTypeCount; ++n) {
            shown += d->CheckBoxes[n]->isChecked() ? u'#' : u'.';
            chosen += g.ChosenTypes[n] != 0 ? u'#' : u'.';
        }
        const QRadioButton *sets[] = {d->RadioButton1, d->RadioButton2, d->RadioButton3};
        // ChosenSet counts from 1 but the local array from 0, hence k - 1.
        for (int k = 1; k <= 3; ++k) {
            shown += sets[k - 1]->isChecked() ? u'1' : u'0';
            chosen += g.ChosenSet[k] != 0 ? u'1' : u'0';
        }
        if (shown != chosen)
            faults << QStringLiteral("piece set shows %1, chosen %2").arg(shown, chosen);
    }
    return faults.join(u'\n');
}

QString CheckPlayState(const TForm1 &form)
{
    const Game &g = form.game;
    QStringList faults;
    const QString caption = form.SpeedButton1->text();
    const QString label11 = form.Label11->text();
    const bool timer1 = form.Timer1->isEnabled();
    const QString state = QStringLiteral("GameOver %1, Paused %2, button \"%3\", Label11 \"%4\", "
                                         "Timer1 %5")
                              .arg(g.GameOver).arg(g.Paused).arg(caption, label11).arg(timer1);

    if (form.Timer4->isEnabled() != (g.BannerTicks != kBannerIdle))
        faults << QStringLiteral("Timer4 %1 with BannerTicks %2")
                      .arg(form.Timer4->isEnabled()).arg(g.BannerTicks);
    // The two flags must be opposites, so equality is the fault: Timer3 runs until start-up is
    // done and is off afterwards.
    if (form.Timer3->isEnabled() == form.startupDone())
        faults << QStringLiteral("Timer3 %1 with start-up done %2")
                      .arg(form.Timer3->isEnabled()).arg(form.startupDone());
    // Checked one way only: RepeatOn may be set while Timer2 is stopped.
    if (form.Timer2->isEnabled() && g.RepeatOn == 0)
        faults << QStringLiteral("Timer2 ticking with RepeatOn 0");
    if (g.BannerTicks != kBannerIdle && (g.BannerTicks < 1 || g.BannerTicks > 14))
        faults << QStringLiteral("BannerTicks %1").arg(g.BannerTicks);
    if (caption != kStart && caption != kPause && caption != kContinue)
        faults << QStringLiteral("button caption \"%1\"").arg(caption);

    // The checks further down, including walls and display, apply only after start-up, so this
    // branch returns early.
    if (!form.startupDone()) {
        if (g.Paused != 1 || caption != kStart || timer1)
            faults << QStringLiteral("before start-up: ") + state;
        return faults.join(u'\n');
    }

    bool waitingFirstGame = false;
    if (g.GameOver == 1) {
        // Waiting for the first game (set name) or game over (notice); the fall timer off in both.
        waitingFirstGame = label11 != kGameOver;
        // Any label other than the notice counts as waiting for the first game, so isSetName must
        // still reject a stray text.
        const bool ok = g.Paused == 1 && caption == kStart && !timer1
                        && (!waitingFirstGame || isSetName(label11));
        if (!ok)
            faults << QStringLiteral("no game: ") + state;
    } else if (g.GameOver == 0) {
        const bool running = g.Paused == 0;
        // Paused 0 needs the pause caption and a running Timer1, Paused 1 the continue caption and
        // a stopped one. A value of 2 could pass as paused, so the last clause rules it out.
        const bool ok = isSetName(label11)
                        && (running ? caption == kPause && timer1 : caption == kContinue && !timer1)
                        && g.Paused <= 1;
        if (!ok)
            faults << QStringLiteral("in a game: ") + state;
    } else {
        faults << QStringLiteral("GameOver %1").arg(g.GameOver);
    }
    if (g.Level < 1 || g.Level > kMaxLevel)
        faults << QStringLiteral("Level %1").arg(g.Level);

    if (!wallsIntact(g.Board) || !wallsIntact(g.SettledBoard))
        faults << QStringLiteral("walls broken; Board:\n") + boardText(g.Board)
                      + QStringLiteral("  SettledBoard:\n") + boardText(g.SettledBoard);
    if (g.GameOver == 0) {
        // The piece is on the board, except while it waits one row above its entry, unstamped.
        const bool waiting = g.PieceY + 1 == g.SpawnY && g.PieceX == g.SpawnX;
        // With SpawnY 3, a piece at PieceY 2 in the spawn column is still waiting, and Board may
        // then equal SettledBoard. Anywhere else the piece must be stamped in.
        if (g.Board != stamped(g) && !(waiting && g.Board == g.SettledBoard))
            faults << QStringLiteral("Board is not SettledBoard plus the piece at (%1,%2); Board:\n")
                              .arg(g.PieceX).arg(g.PieceY)
                          + boardText(g.Board) + QStringLiteral("  SettledBoard:\n")
                          + boardText(g.SettledBoard);
    }
    checkDisplay(form, waitingFirstGame, faults);
    return faults.join(u'\n');
}

} // namespace tumblo::storm
