// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-size windows that take any size a Wayland compositor gives them, content kept as drawn.
#pragma once

#include <QObject>

namespace tumblo {

// A compositor may put any window in a state of its own size (maximised, fullscreen, tiled), by
// a box of Qt's title bar or its own rule, and closes the connection of a client whose maximised
// window then commits another size. Qt clamps the configured size to the window's maximum, so on
// Wayland every fixed-size top-level window gets no maximum on its native window once it is on the
// screen: the widget keeps its fixed size, the content stays at the top-left of the larger surface,
// and the widget's size comes back when the state is left. Until its first frame is on the screen
// the window keeps its maximum, equal to its minimum: a tiling compositor reads that, when it maps
// the window, as a window of one size and floats it at that size instead of tiling it. X needs
// nothing: the window managers keep to the size hints.
class SizeInAnyState : public QObject {
public:
    // Watches every top-level window of the application while parent lives.
    explicit SizeInAnyState(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tumblo
