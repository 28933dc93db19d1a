// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a modal window with play frozen: both play timers stopped, then put back as they were.
#pragma once

#include "ChangeTimer.h"
#include "Grids.h"

#include <functional>

namespace tumblo {

// saved receives the enabled flags of timer1 and timer2 for as long as the window is open.
void RunInModalFrame(ChangeTimer &timer1, ChangeTimer &timer2, Array1<Byte, 2> &saved,
                     const std::function<void()> &openWindow);

} // namespace tumblo
