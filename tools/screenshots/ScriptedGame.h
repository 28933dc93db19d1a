// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted game for the screenshots: a simple player that places pieces through the real handlers.
#pragma once

namespace tumblo {
class TForm1;
}

namespace tumblo::shots {

// Plays pieces pieces of the running game with the play window's key and timer handlers, each
// placed where it leaves the fewest holes, and leaves the last one falling part way down.
// Returns false if the game ended on the way.
bool PlayScriptedGame(TForm1 &form, int pieces);

} // namespace tumblo::shots
