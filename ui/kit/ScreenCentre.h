// SPDX-License-Identifier: GPL-3.0-or-later
// Centring a window on the screen its owner is on: the play window, the about window, the dialogs.
#pragma once

#include <QSize>

class QWidget;

namespace tumblo {

// Left or top of a window of the given outer size centred on a screen side, truncated toward zero.
int CentredOrigin(int screenSide, int windowSide);

// Places a window of the given outer size, frame included, in the middle of the screen its owner
// is on (its own screen when it has no owner); a window taller than the screen at the top of its
// free area, so that its title bar is on the screen.
void CentreOnScreen(QWidget &window, QSize outer);

// The same at the window's own outer size. Before the first show the frame is not known yet, and
// the client area stands in for it.
void CentreOnScreen(QWidget &window);

} // namespace tumblo
