// The test program's own X display with a window manager, as the tests reach it.
#pragma once

#include <QByteArray>
#include <QString>

namespace tumblo::test {

// The display, empty when it could not start (set by the test's main), and why not.
QByteArray &SessionDisplay();
QString &SessionError();

} // namespace tumblo::test
