// The player leaving the play window: held keys let go of, a running game paused.
#include "TForm1.h"

#include "Gamepads.h"
#include "KeyCarryGuard.h"
#include "KeyCodes.h"
#include "LeaveWatch.h"
#include "ModalToFront.h"

#include <QApplication>
#include <QPushButton>

namespace tumblo {

void TForm1::SetUpKeyWatch()
{
    m_keyGuard = new KeyCarryGuard(this);
    connect(new LeaveWatch(this), &LeaveWatch::left, this, &TForm1::FormLeave);
    new ModalToFront(this);
}

void TForm1::ReleaseHeldKeys()
{
    // A release held back a moment ago is real: nothing more comes from this keyboard now.
    m_releaseGrace.stop();
    m_keys.flush();
    // Leaving is no press of P: its flag goes without starting, pausing or continuing a game.
    game.PauseKeyHeld = 0;
    const struct {
        const Byte &held;
        std::uint16_t key;
    } keys[] = {{game.DownHeld, kVkDown},
                {game.LeftHeld, kVkLeft},
                {game.RightHeld, kVkRight},
                {game.CwHeld, kVkCtrl},
                {game.CcwHeld, kVkEnter}};
    for (const auto &k : keys) {
        if (k.held != 0) {
            std::uint16_t key = k.key;
            FormOnKeyUp(key);
        }
    }
    // Pads included: a control still held when the player comes back holds nothing.
    m_pads->holds().forgetAll();
}

void TForm1::FormLeave()
{
    // One of the program's own windows has the keyboard: the modal frame looks after play.
    if (QApplication::activeModalWidget() || m_inputHolds > 0)
        return;
    ReleaseHeldKeys();
    // Play does not go on unseen; it never resumes by itself.
    if (SpeedButton1->text() == QStringLiteral("暂停"))
        PauseOrResume();
}

} // namespace tumblo
