// SPDX-License-Identifier: GPL-3.0-or-later
// The modal-window frame shared by every menu command that opens a window.
#include "ModalFrame.h"

namespace tumblo {

void RunInModalFrame(ChangeTimer &timer1, ChangeTimer &timer2, Array1<Byte, 2> &saved,
                     const std::function<void()> &openWindow)
{
    saved[1] = timer1.isEnabled() ? 1 : 0;
    saved[2] = timer2.isEnabled() ? 1 : 0;
    timer1.setEnabled(false);
    timer2.setEnabled(false);
    openWindow();
    timer1.setEnabled(saved[1] != 0);
    timer2.setEnabled(saved[2] != 0);
}

} // namespace tumblo
