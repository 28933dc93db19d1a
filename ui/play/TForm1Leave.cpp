// SPDX-License-Identifier: GPL-3.0-or-later
// The player's hands leaving play: the window left, a pad unplugged.
#include "TForm1.h"

#include "KeyCodes.h"
#include "PlayInput.h"

namespace tumblo {
namespace {

// The keys whose flags say they are held, one for each group.
std::vector<std::uint16_t> heldKeys(const Game &game)
{
    // In the order of KeyGroup.
    const Byte flags[kKeyGroupCount] = {game.PauseKeyHeld, game.DownHeld, game.LeftHeld,
                                        game.RightHeld,    game.CwHeld,   game.CcwHeld};
    std::vector<std::uint16_t> held;
    for (int group = 0; group < kKeyGroupCount; ++group)
        if (flags[group] != 0)
            held.push_back(KeyOfGroup(KeyGroup(group)));
    return held;
}

} // namespace

void TForm1::FormLeave()
{
    // One of the program's own windows has the keyboard: the modal frame looks after play.
    if (!m_input->mayAct())
        return;
    m_input->letGoOfEverything();
    LetGoAndPause(heldKeys(game));
}

void TForm1::LetGo(const std::vector<std::uint16_t> &keys)
{
    for (std::uint16_t key : keys) {
        if (key == kVkP)
            game.PauseKeyHeld = 0;
        else
            FormOnKeyUp(key);
    }
}

void TForm1::LetGoAndPause(const std::vector<std::uint16_t> &keys)
{
    LetGo(keys);
    if (GameRunning())
        PauseOrResume();
}

void TForm1::TakeUnplugAway(Array1<Byte, 2> &saved)
{
    const std::optional<std::vector<std::uint16_t>> keys = m_input->unpluggedMeanwhile();
    if (!keys)
        return;
    // The frame has both timers stopped; what the unplug stops stays stopped when it restores them.
    LetGoAndPause(*keys);
    if (game.Paused == 1)
        saved[1] = 0;
    if (game.RepeatOn == 0)
        saved[2] = 0;
}

} // namespace tumblo
