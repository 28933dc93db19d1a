// SPDX-License-Identifier: GPL-3.0-or-later
// The real program launched under the session's window manager: its splash goes at the end of
// start-up every time, and stays gone; at a scale too large for the screen its title bar is on it.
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

// The program on the session's X server, its records in a folder of the test's.
QProcessEnvironment programEnvironment(const QTemporaryDir &data)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    return environment;
}

// How many launches: the splash was left behind under xfwm4 now and then, so it gets more.
int launchCount() { return SessionManager() == WindowManager::Xfwm4 ? 8 : 3; }

TEST(SplashLaunch, SplashGoesAtEachLaunch)
{
    if (!SkipReason().isEmpty())
        GTEST_SKIP() << SkipReason().toStdString();
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcessEnvironment environment = programEnvironment(data);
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

// Launches the program with environment, waits until its play window is framed, and stops it.
class Launch {
public:
    explicit Launch(const QProcessEnvironment &environment)
    {
        m_program.setProcessEnvironment(environment);
        m_program.start(QStringLiteral(TUMBLO_PROGRAM), {});
    }
    ~Launch()
    {
        m_program.terminate();
        if (!m_program.waitForFinished(10000)) {
            m_program.kill();
            m_program.waitForFinished(10000);
        }
    }
    Launch(const Launch &) = delete;
    Launch &operator=(const Launch &) = delete;

    // The play window once the manager has framed it; 0 when it did not come up.
    xcb_window_t playWindow()
    {
        if (!m_program.waitForStarted(10000))
            return 0;
        xcb_window_t play = 0;
        const bool framed = eventually([&] {
            play = play ? play : findWindow(root(), m_program.processId(), kPlayTitle);
            return play && viewable(play) && values(play, "_NET_FRAME_EXTENTS").size() == 4;
        }, 30000);
        return framed ? play : 0;
    }

private:
    QProcess m_program;
};

// At twice the size, the play window (588 by 820 pixels and its frame) is taller than a 1024 by 768
// screen: it is placed at the top, its title bar on the screen, not centred above it.
TEST(SplashLaunch, AWindowTallerThanTheScreenHasItsTitleBarOnIt)
{
    if (!SkipReason().isEmpty())
        GTEST_SKIP() << SkipReason().toStdString();
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcessEnvironment environment = programEnvironment(data);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    Launch launch(environment);
    const xcb_window_t play = launch.playWindow();
    ASSERT_NE(play, 0u) << "the play window did not come up";
    // Where the manager keeps it once placed: the client's top on the root, less the title bar.
    int titleTop = 0;
    EXPECT_TRUE(eventually([&] {
        xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
            connection(), xcb_translate_coordinates(connection(), play, root(), 0, 0), nullptr);
        const std::vector<std::uint32_t> extents = values(play, "_NET_FRAME_EXTENTS"); // l, r, t, b
        titleTop = at && extents.size() == 4 ? at->dst_y - int(extents[2]) : -1;
        std::free(at);
        return titleTop >= 0;
    }, 5000)) << "the title bar's top is at " << titleTop;
}

} // namespace
} // namespace tumblo::test
