// Game controllers in the play window: each control acts through the key it stands for.
#include "TForm1.h"

#include "Gamepads.h"
#include "KeyCodes.h"

#include <QApplication>
#include <QPushButton>

namespace tumblo {

void TForm1::SetUpPads()
{
    Gamepads::Target target;
    target.listening = [this] {
        return isActiveWindow() && !QApplication::activeModalWidget() && m_inputHolds == 0;
    };
    target.running = [this] { return game.Paused == 0; };
    target.press = [this](std::uint16_t key) { FormOnKeyDown(key); };
    target.release = [this](std::uint16_t key) { FormOnKeyUp(key); };
    target.unplugged = [this](const std::vector<std::uint16_t> &keys) { PadUnplugged(keys); };
    m_pads = new Gamepads(std::move(target), this);
}

void TForm1::StartPads()
{
    // After the first paint: the pads wait for the window, not the other way round.
    QMetaObject::invokeMethod(m_pads, &Gamepads::start, Qt::QueuedConnection);
}

void TForm1::PadUnplugged(const std::vector<std::uint16_t> &keys)
{
    for (std::uint16_t key : keys) {
        // Unplugging is no release of Start: its flag goes without starting, pausing or continuing.
        if (key == kVkP)
            game.PauseKeyHeld = 0;
        else
            FormOnKeyUp(key);
    }
    // As when the player leaves: play does not go on without the pad, nor resumes by itself.
    if (SpeedButton1->text() == QStringLiteral("暂停"))
        PauseOrResume();
}

void TForm1::TakeUnplugAway(Array1<Byte, 2> &saved)
{
    // What the pads did while the window was open, an unplug included, is read before play
    // would start again.
    m_pads->readNow();
    const std::optional<std::vector<std::uint16_t>> keys = m_pads->takeUnpluggedAway();
    if (!keys)
        return;
    // The frame has both timers stopped; what the unplug stops stays stopped when it restores them.
    PadUnplugged(*keys);
    if (game.Paused == 1)
        saved[1] = 0;
    if (game.RepeatOn == 0)
        saved[2] = 0;
}

} // namespace tumblo
