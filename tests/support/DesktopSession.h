// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop tests' X session: Xvfb, a private session bus and a window manager, held by the
// desktop main; and the session as the tests read it: the manager in use, window properties, and
// waits for the manager to take a window in.
#pragma once

#include "DisplayServer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

class QWidget;

namespace tumblo::test {

// What a desktop test program asks of its session; each such program defines DesktopNeeds().
struct DesktopSessionNeeds {
    // Added to Xvfb's command line.
    QStringList xvfbArguments;
    // Cases (GoogleTest patterns) that run under one window manager only.
    std::vector<std::pair<std::string, WindowManager>> casesOfOneManager;
};
DesktopSessionNeeds DesktopNeeds();

// Set by the desktop main: the manager running, and why the tests skip (empty when not).
WindowManager &SessionManager();
QString &SkipReason();

// Xvfb, a session bus and SessionManager(), started before the application exists and stopped by
// process id once it is gone. Where one cannot start, SkipReason() says why and the application
// is to run offscreen.
class DesktopSession
{
public:
    // Points this process's DISPLAY at the session, or QT_QPA_PLATFORM at offscreen.
    void start(const QStringList &xvfbArguments);
    // With the application there: waits until the manager frames a window, else sets SkipReason().
    void awaitManager();
    void stop() { m_server.stop(); }

private:
    DisplayServer m_server;
};

// A case on the session's desktop with its own scratch records; skips without the session.
class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() final;
    void TearDown() override;
    // The case's own set-up, once the session is there and the records are set.
    virtual void setUpCase() {}

private:
    QTemporaryDir m_records;
};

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
