// The desktop tests' X session as they read it: the window manager in use, window properties,
// and waits for the manager to take a window in.
#pragma once

#include "DisplayServer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include <xcb/xcb.h>

class QWidget;

namespace tumblo::test {

// Set by the test program's main: the manager running, and why the tests skip (empty when not).
WindowManager &SessionManager();
QString &SkipReason();

xcb_connection_t *connection();
xcb_atom_t atom(const char *name);
xcb_window_t root();

// A property of 32-bit values (atoms, cardinals, windows), empty when the window has none.
std::vector<std::uint32_t> values(xcb_window_t window, const char *property);
bool has(const std::vector<std::uint32_t> &list, const char *name);

// The X window of a widget's window, and the window its WM_TRANSIENT_FOR names (0 for none).
xcb_window_t windowOf(QWidget &window);
xcb_window_t transientFor(xcb_window_t window);

// Whether check comes true within a few seconds; window managers work in their own time, the
// more so on a busy machine.
bool eventually(const std::function<bool()> &check, int milliseconds = 10000);

// Waits until the window manager has framed the window and said what it allows.
bool managed(QWidget &window, int milliseconds = 10000);

} // namespace tumblo::test
