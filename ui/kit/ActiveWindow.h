// SPDX-License-Identifier: GPL-3.0-or-later
// Telling Qt which window has the keyboard, as the platform would.
#pragma once

class QWidget;

namespace tumblo {

// Makes the given top-level widget Qt's active window at once, or none with nullptr: the same
// change of focus a platform reports, delivered before returning.
void SetActiveWindow(QWidget *window);

} // namespace tumblo
