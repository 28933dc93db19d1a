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
    if (group == KeyGroup::None)
        return;
    Byte &held = HeldFlag(game, group);
    if (group == KeyGroup::Pause) {
        held = 1;
        return;
    }
    if (game.Paused == 1 || held != 0)
        return;
    // Set first: the shift reads it.
    held = 1;
    switch (group) {
    case KeyGroup::Down:
        Timer2->setEnabled(false);
        game.LevelInterval = game.LevelIntervals[game.Level];
        Timer1->setInterval(game.SoftDropInterval);
        break;
    case KeyGroup::Left:
    case KeyGroup::Right:
        game.JustShifted = 1;
        game.ShiftPiece();
        game.RepeatOn = 1;
        Timer2->setEnabled(true);
        break;
    case KeyGroup::Clockwise: game.RotateClockwise(); break;
    case KeyGroup::Anticlockwise: game.RotateAnticlockwise(); break;
    case KeyGroup::Pause:
    case KeyGroup::None: break;
    }
}

void TForm1::FormOnKeyUp(std::uint16_t &Key)
{
    const KeyGroup group = GroupOfKey(Key);
    if (group == KeyGroup::None)
        return;
    Byte &held = HeldFlag(game, group);
    if (group == KeyGroup::Pause) {
        if (held == 1) {
            held = 0;
            StartOrPause();
        }
        return;
    }
    // While play is not running a release keeps its flag: the key's next press does nothing.
    if (game.Paused == 1 || held != 1)
        return;
    held = 0;
    switch (group) {
    case KeyGroup::Down: Timer1->setInterval(game.LevelInterval); break;
    case KeyGroup::Left:
    case KeyGroup::Right:
        game.RepeatOn = 0;
        Timer2->setEnabled(false);
        break;
    case KeyGroup::Clockwise:
    case KeyGroup::Anticlockwise:
    case KeyGroup::Pause:
    case KeyGroup::None: break;
    }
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
