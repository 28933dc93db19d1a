// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop tests' session, and window properties read over the application's X connection.
#include "DesktopSession.h"

#include "RecordFileTesting.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tumblo::test {

// Holds the state of the desktop test session and reads what its window manager writes on X
// windows. start() runs before the application exists, since it sets the environment Qt picks its
// platform from; awaitManager() runs after, since it shows a widget. Both report failure through
// the one string in SkipReason(), which DesktopTest::SetUp() turns into a skip. The waiting
// helpers build on values(), which asks the server for a property over the application's own
// connection and so needs that application to run on xcb.
WindowManager &SessionManager()
{
    static WindowManager manager = WindowManager::Openbox;
    return manager;
}

QString &SkipReason()
{
    static QString reason;
    return reason;
}

void DesktopSession::start(const QStringList &xvfbArguments)
{
    // The bus first: the test's own application and the game's would otherwise each start one.
    if (!m_server.startXvfb(xvfbArguments) || !m_server.startSessionBus()
        || !m_server.startWindowManager(SessionManager())) {
        // The || chain stops at the first server that fails, so error() belongs to that one. Xvfb
        // comes first because the bus and the manager are given its display.
        SkipReason() = QStringLiteral("no X server with %1: %2")
                           .arg(WindowManagerProgram(SessionManager()), m_server.error());
        // Without a display the xcb platform could not load and QApplication would end the
        // program; offscreen lets it come up, so that the cases can be reported as skipped.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    qputenv("DISPLAY", m_server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
}

void DesktopSession::awaitManager()
{
    if (!SkipReason().isEmpty())
        return;
    // A manager names itself on the root window before its event loop runs, and a window mapped
    // in between can be lost (openbox now and then): ready once a window is framed, each try
    // with a new one. KWin takes seconds.
    for (int attempt = 0; attempt < 6; ++attempt) {
        QWidget probe;
        probe.resize(100, 50);
        probe.show();
        // Six tries of 5 s each allow a manager about 30 s. The probe is destroyed at the end of
        // each turn, so the next one is mapped as a new window.
        if (managed(probe, 5000))
            return;
    }
    SkipReason() = WindowManagerProgram(SessionManager()) + QStringLiteral(" did not take the display");
}

void DesktopTest::SetUp()
{
    // GTEST_SKIP() returns from SetUp(), so setUpCase() does not run without a session.
    if (!SkipReason().isEmpty())
        GTEST_SKIP() << SkipReason().toStdString();
    ASSERT_TRUE(m_records.isValid());
    SetRecordDirectoryForTesting(m_records.path());
    setUpCase();
}

void DesktopTest::TearDown() { SetRecordDirectoryForTesting(QString()); }

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char *name)
{
    // The 0 is only_if_exists: a name the server does not know yet becomes a new atom, which then
    // matches nothing in a property list.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, std::strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }

std::vector<std::uint32_t> values(xcb_window_t window, const char *property)
{
    // The last two numbers are an offset and a length in 32-bit units, so at most 64 values are
    // read.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    std::vector<std::uint32_t> result;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        // The length comes in bytes: the four frame extents are 16 bytes, and 16 / 4 gives four
        // values.
        result.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return result;
}

bool has(const std::vector<std::uint32_t> &list, const char *name)
{
    return std::find(list.begin(), list.end(), atom(name)) != list.end();
}

xcb_window_t windowOf(QWidget &window) { return xcb_window_t(window.winId()); }

xcb_window_t transientFor(xcb_window_t window)
{
    const std::vector<std::uint32_t> owner = values(window, "WM_TRANSIENT_FOR");
    return owner.empty() ? 0 : owner.front();
}

bool eventually(const std::function<bool()> &check, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The check comes before the clock, so it runs at least once, and once more after the last
    // wait. qWait() keeps the application's events going meanwhile.
    while (!check()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QTest::qWait(20);
    }
    return true;
}

bool managed(QWidget &window, int milliseconds)
{
    const xcb_window_t id = windowOf(window);
    return eventually([id] {
        return values(id, "_NET_FRAME_EXTENTS").size() == 4
               && !values(id, "_NET_WM_ALLOWED_ACTIONS").empty();
    }, milliseconds);
}

} // namespace tumblo::test
