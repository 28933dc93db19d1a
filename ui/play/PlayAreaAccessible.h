// SPDX-License-Identifier: GPL-3.0-or-later
// The play window's canvas as screen readers see it: a named canvas that describes itself on request.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tumblo {

// From now on the canvas is a canvas role to assistive technology, and its description is asked
// of describe each time it is read, so nothing is spent on it while no screen reader listens.
void ExposePlayArea(QWidget &canvas, std::function<QString()> describe);

} // namespace tumblo
