// SPDX-License-Identifier: GPL-3.0-or-later
// Play control: the fall and repeat timers, the keys, the Start button, pause and continue.
#include "TForm1.h"

#include "KeyCodes.h"
#include "PlayColours.h"
#include "PlayInput.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace tumblo {
namespace {

const QString kCaptionPause = QStringLiteral("暂停");
const QString kCaptionContinue = QStringLiteral("继续");

} // namespace

void TForm1::SetButton(const QString &caption, const QColor &colour)
{
    SpeedButton1->setText(caption);
    QPalette palette = SpeedButton1->palette();
    palette.setColor(QPalette::ButtonText, colour);
    SpeedButton1->setPalette(palette);
}

TForm1::PlayState TForm1::State() const
{
    if (game.GameOver == 1)
        return m_ended ? PlayState::Over : PlayState::Waiting;
    return game.Paused == 1 ? PlayState::Paused : PlayState::Running;
}

void TForm1::MarkPlayRunning()
{
    m_ended = false;
    SetButton(kCaptionPause, QColor(kClYellow));
    Announce(Happening::Start);
}

void TForm1::SetFallInterval(std::uint16_t ms) { Timer1->setInterval(ms); }

void TForm1::StartFallTimer() { Timer1->setEnabled(true); }

void TForm1::Timer1Timer()
{
    Timer1->setEnabled(false);
    if (game.BannerTicks == kBannerIdle)
        game.StepDown();
    // After the end of a game every further step would only end it again, unseen: the timer
    // rests until the next game starts it.
    if (game.GameOver == 0)
        Timer1->setEnabled(true);
}

void TForm1::Timer2Timer()
{
    Timer2->setEnabled(false);
    if (game.JustShifted == 0 && game.BannerTicks == kBannerIdle)
        game.ShiftPiece();
    game.JustShifted = 0;
    if (game.RepeatOn == 1)
        Timer2->setEnabled(true);
}

void TForm1::FormOnKeyDown(std::uint16_t &Key)
{
    const KeyGroup group = GroupOfKey(Key);
    if (group == KeyGroup::Pause && game.PauseKeyHeld == 0) {
        game.PauseKeyHeld = 1;
        return;
    }
    if (game.Paused == 1)
        return;
    if (group == KeyGroup::Down && game.DownHeld == 0) {
        game.DownHeld = 1;
        Timer2->setEnabled(false);
        game.LevelInterval = game.LevelIntervals[game.Level];
        Timer1->setInterval(game.SoftDropInterval);
    }
    if (group == KeyGroup::Left && game.LeftHeld == 0) {
        game.LeftHeld = 1;
        game.JustShifted = 1;
        game.ShiftPiece();
        game.RepeatOn = 1;
        Timer2->setEnabled(true);
    }
    if (group == KeyGroup::Right && game.RightHeld == 0) {
        game.RightHeld = 1;
        game.JustShifted = 1;
        game.ShiftPiece();
        game.RepeatOn = 1;
        Timer2->setEnabled(true);
    }
    if (group == KeyGroup::Clockwise && game.CwHeld == 0) {
        game.CwHeld = 1;
        game.RotateClockwise();
    }
    if (group == KeyGroup::Anticlockwise && game.CcwHeld == 0) {
        game.CcwHeld = 1;
        game.RotateAnticlockwise();
    }
}

void TForm1::FormOnKeyUp(std::uint16_t &Key)
{
    const KeyGroup group = GroupOfKey(Key);
    if (group == KeyGroup::Pause && game.PauseKeyHeld == 1) {
        game.PauseKeyHeld = 0;
        StartOrPause();
        return;
    }
    // While play is not running a release keeps its flag: the key's next press does nothing.
    if (game.Paused == 1)
        return;
    if (group == KeyGroup::Down && game.DownHeld == 1) {
        game.DownHeld = 0;
        Timer1->setInterval(game.LevelInterval);
    }
    if (group == KeyGroup::Left && game.LeftHeld == 1) {
        game.LeftHeld = 0;
        game.RepeatOn = 0;
        Timer2->setEnabled(false);
    }
    if (group == KeyGroup::Right && game.RightHeld == 1) {
        game.RightHeld = 0;
        game.RepeatOn = 0;
        Timer2->setEnabled(false);
    }
    if (group == KeyGroup::Clockwise && game.CwHeld == 1)
        game.CwHeld = 0;
    if (group == KeyGroup::Anticlockwise && game.CcwHeld == 1)
        game.CcwHeld = 0;
}

void TForm1::SpeedButton1Click() { StartOrPause(); }

void TForm1::StartOrPause()
{
    // Until the start-up tick has prepared the first game there is nothing to start or pause.
    if (!startupDone())
        return;
    PauseOrResume();
    if (game.GameOver == 1) {
        Timer1->setEnabled(false);
        Timer2->setEnabled(false);
        game.NewGame();
    }
}

void TForm1::PauseOrResume()
{
    Timer1->setEnabled(false);
    if (game.GameOver == 1)
        return;
    ShowNextPiece();
    // A game that has not ended is started by NewGame, which marks it running itself.
    if (State() == PlayState::Paused) {
        SetButton(kCaptionPause, QColor(kClYellow));
        game.Paused = 0;
        Timer1->setEnabled(true);
        Announce(Happening::Continue);
    } else {
        SetButton(kCaptionContinue, QColor(kClGreen));
        game.Paused = 1;
        Announce(Happening::Pause);
    }
}

void TForm1::FormClose()
{
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (!m_input->keyPressed(*event))
        return;
    // The character comes after the key, for every press, the keyboard's repeats included.
    for (const QChar ch : event->text())
        FormKeyPress(ch);
}

void TForm1::keyReleaseEvent(QKeyEvent *event) { m_input->keyReleased(*event); }

} // namespace tumblo
