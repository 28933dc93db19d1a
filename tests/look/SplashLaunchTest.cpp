// SPDX-License-Identifier: GPL-3.0-or-later
// The real program launched again and again under the session's window manager: its splash goes
// at the end of start-up every time, and stays gone.
#include "DesktopSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tumblo::test {
namespace {

const QByteArray kPlayTitle = QStringLiteral("Tumblo  Orvik版").toUtf8();
const QByteArray kSplashTitle = QStringLiteral("关于游戏").toUtf8();

QByteArray utf8Property(xcb_window_t window, const char *property)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom(property), atom("UTF8_STRING"), 0, 256),
        nullptr);
    QByteArray text;
    if (reply && reply->format == 8)
        text = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    std::free(reply);
    return text;
}

// The program's window of that title anywhere under the root (managers nest clients in frames),
// 0 while there is none.
xcb_window_t findWindow(xcb_window_t parent, qint64 pid, const QByteArray &title)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection(), xcb_query_tree(connection(), parent), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    xcb_window_t found = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        const std::vector<std::uint32_t> owner = values(children[i], "_NET_WM_PID");
        if (!owner.empty() && owner.front() == std::uint32_t(pid)
            && utf8Property(children[i], "_NET_WM_NAME") == title)
            found = children[i];
        else
            found = findWindow(children[i], pid, title);
    }
    std::free(tree);
    return found;
}

bool viewable(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), window), nullptr);
    const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return shown;
}

// How many launches: the splash was left behind under xfwm4 now and then, so it gets more.
int launchCount() { return SessionManager() == WindowManager::Xfwm4 ? 8 : 3; }

TEST(SplashLaunch, SplashGoesAtEachLaunch)
{
    if (!SkipReason().isEmpty())
        GTEST_SKIP() << SkipReason().toStdString();
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    int goneIn2500 = 0;
    for (int launch = 1; launch <= launchCount(); ++launch) {
        SCOPED_TRACE(launch);
        QProcess program;
        program.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(TUMBLO_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const qint64 pid = program.processId();
        xcb_window_t play = 0;
        xcb_window_t splash = 0;
        ASSERT_TRUE(eventually([&] {
            play = play ? play : findWindow(root(), pid, kPlayTitle);
            splash = splash ? splash : findWindow(root(), pid, kSplashTitle);
            return play && splash && viewable(play);
        }, 30000)) << "the play window did not come up";
        EXPECT_TRUE(eventually([&] { return !viewable(splash); }, 15000)) << "the splash did not go";
        const qint64 goneAfter = clock.elapsed();
        // The manager takes windows in the order they are mapped: once it has framed one mapped
        // now, it has also dealt with the splash, however late, and a hide it missed shows.
        QWidget later;
        later.resize(60, 40);
        later.show();
        EXPECT_TRUE(managed(later));
        later.hide();
        EXPECT_TRUE(eventually([&] { return !viewable(splash); }, 10000))
            << "the splash came back after it had gone";
        std::printf("[ splash   ] launch %d: gone %lld ms after the start\n", launch,
                    static_cast<long long>(goneAfter));
        goneIn2500 += goneAfter <= 2500 ? 1 : 0;
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(10000);
        }
    }
    std::printf("[ splash   ] gone within 2.5 s at %d of %d launches\n", goneIn2500, launchCount());
}

} // namespace
} // namespace tumblo::test
