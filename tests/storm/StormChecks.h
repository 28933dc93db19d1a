// SPDX-License-Identifier: GPL-3.0-or-later
// The states the play window must never be in, checked after every action of the storm.
#pragma once

#include <QString>

namespace tumblo {
class TForm1;
}

namespace tumblo::storm {

// With no modal window open: the play-control state table, the timers, the banner, the walls,
// the board against the settled blocks and the piece, and what the window shows. Returns the
// faults found, one a line, or an empty text.
QString CheckPlayState(const TForm1 &form);

// With no modal window open: every window built on first use so far shows the play state it
// exchanges (start settings, piece set), as the next opening relies on.
QString CheckBuiltWindows(const TForm1 &form);

// With a modal window open: play is frozen (both play timers stopped).
QString CheckFrozen(const TForm1 &form);

} // namespace tumblo::storm
