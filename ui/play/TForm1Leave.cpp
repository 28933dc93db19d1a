// SPDX-License-Identifier: GPL-3.0-or-later
// The player's hands leaving play: the window left, a pad unplugged, a game's end.
#include "TForm1.h"

#include "KeyCodes.h"
#include "PlayInput.h"

namespace tumblo {
namespace {

// The keys whose flags say they are held, one for each group.
std::vector<std::uint16_t> heldKeys(Game &game)
{
    std::vector<std::uint16_t> held;
    for (int group = 0; group < kKeyGroupCount; ++group)
        if (TForm1::HeldFlag(game, KeyGroup(group)) != 0)
            held.push_back(KeyOfGroup(KeyGroup(group)));
    return held;
}

} // namespace

Byte &TForm1::HeldFlag(Game &game, KeyGroup group)
{
    switch (group) {
    case KeyGroup::Pause: return game.PauseKeyHeld;
    case KeyGroup::Down: return game.DownHeld;
    case KeyGroup::Left: return game.LeftHeld;
    case KeyGroup::Right: return game.RightHeld;
    case KeyGroup::Clockwise: return game.CwHeld;
    case KeyGroup::Anticlockwise:
    case KeyGroup::None: break;
    }
    return game.CcwHeld;
}

void TForm1::FormLeave()
{
    // One of the program's own windows has the keyboard: the modal frame looks after play.
    if (!m_input->mayAct())
        return;
    m_input->letGoOfEverything();
    LetGo(heldKeys(game), LetGoWay::AndPause);
}

void TForm1::LetGo(const std::vector<std::uint16_t> &keys, LetGoWay way)
{
    // Nor does anybody hold them: a holder whose release went elsewhere would otherwise still
    // hold them in what follows.
    m_input->forget(keys);
    for (std::uint16_t key : keys) {
        const KeyGroup group = GroupOfKey(key);
        if (group == KeyGroup::None)
            continue;
        if (group == KeyGroup::Pause) {
            // At a game's end P keeps its flag: its release still starts the next game.
            if (way != LetGoWay::AtTheEnd)
                game.PauseKeyHeld = 0;
        } else if (way == LetGoWay::AtTheEnd) {
            HeldFlag(game, group) = 0;
        } else {
            FormOnKeyUp(key);
        }
    }
    if (way == LetGoWay::AndPause && GameRunning())
        PauseOrResume();
}

void TForm1::TakeUnplugAway(Array1<Byte, 2> &saved)
{
    const std::optional<std::vector<std::uint16_t>> keys = m_input->unpluggedMeanwhile();
    if (!keys)
        return;
    // The frame has both timers stopped; what the unplug stops stays stopped when it restores them.
    LetGo(*keys, LetGoWay::AndPause);
    if (!GameRunning())
        saved[1] = 0;
    if (game.RepeatOn == 0)
        saved[2] = 0;
}

} // namespace tumblo
