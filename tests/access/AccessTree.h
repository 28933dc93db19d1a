// SPDX-License-Identifier: GPL-3.0-or-later
// Walks a window's accessible tree as a screen reader would, listing what it could not name.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tumblo::test {

// One line for each visible control under window (itself included) that has no role or no
// name, as "role path: what is missing". Containers that only group others are left out.
QStringList UnnamedControls(QWidget *window);

// Every visible node as "role: name", depth-first, for a failure message.
QStringList AccessTreeLines(QWidget *window);

} // namespace tumblo::test
