// SPDX-License-Identifier: GPL-3.0-or-later
// The game on a Wayland desktop with no X server: a headless Weston, or mutter or sway when the
// first argument names it (sway's output scale the second, 1 when not given); the platform chosen
// as the game chooses it, the windows shown, P starting a game, the states the compositor may put
// a window in; and the real program run there.
#include "AppWindows.h"
#include "DisplayChoice.h"
#include "DisplayServer.h"
#include "HelpWindow.h"
#include "PhysicalKeys.h"
#include "PieceSetDialog.h"
#include "RecordFileTesting.h"
#include "StartSettingsDialog.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TestResult.h"
#include "WaylandCalls.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

namespace tumblo {
namespace {

// Set up by main before the application exists; null when the compositor could not start.
test::DisplayServer *gWeston = nullptr;
QString gWestonError;
DisplayChoice gChoice;
double gScale = 1.0; // sway's output scale

class Wayland : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!gWeston)
            GTEST_SKIP() << "TUMBLO-SKIP: no headless compositor here: " << gWestonError.toStdString();
        ASSERT_TRUE(m_records.isValid());
        SetRecordDirectoryForTesting(m_records.path());
    }
    void TearDown() override { SetRecordDirectoryForTesting(QString()); }
    void clickThenEscape();

private:
    QTemporaryDir m_records;
};

TEST_F(Wayland, OnlyAWaylandDisplayMeansWayland)
{
    EXPECT_EQ(gChoice.platform.toStdString(), "wayland");
    EXPECT_EQ(QGuiApplication::platformName().toStdString(), "wayland");
}

TEST_F(Wayland, WindowIsShownAndPStartsAGame)
{
    {
        AppWindows windows;
        TForm1 &form = *windows.Form1;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, 10000)) << "the compositor shows the play window";
        ASSERT_NE(form.windowHandle(), nullptr);
        // The start-up tick prepares the first game and leaves none running.
        QTest::qWait(100);
        EXPECT_EQ(int(form.game.GameOver), 1);

        QTest::keyPress(form.windowHandle(), Qt::Key_P);
        QTest::keyRelease(form.windowHandle(), Qt::Key_P);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.game.GameOver == 0; }, 5000)) << "P starts a game";
        EXPECT_EQ(int(form.game.Paused), 0);
        EXPECT_EQ(form.SpeedButton1->text(), QStringLiteral("暂停"));
    }
}

// Each window names the play window as its parent (xdg_toplevel.set_parent), which Qt takes from
// the transient parent: the compositor keeps it over that window and places it as it sees fit.
TEST_F(Wayland, EveryWindowNamesThePlayWindowAsItsParent)
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));
    for (QWidget *window : {static_cast<QWidget *>(windows.BtnBottomDlg.get()),
                            static_cast<QWidget *>(windows.Form2.get()),
                            static_cast<QWidget *>(windows.AboutBox.get()),
                            static_cast<QWidget *>(windows.Form3.get()),
                            static_cast<QWidget *>(windows.Form4.get())}) {
        window->winId();
        EXPECT_EQ(window->windowHandle()->transientParent(), form.windowHandle())
            << window->windowTitle().toStdString();
    }
}

TEST_F(Wayland, ProgramRunsUntilStopped)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(gWeston->display()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QFile::decodeName(gWeston->runtimeDir()));
#if defined(__SANITIZE_ADDRESS__)
    // Full stacks, so that the leak check tells the system's Wayland and EGL libraries apart.
    QStringList asan = environment.value(QStringLiteral("ASAN_OPTIONS")).split(u':', Qt::SkipEmptyParts);
    asan << QStringLiteral("fast_unwind_on_malloc=0");
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan.join(u':'));
#endif
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TUMBLO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_FALSE(program.waitForFinished(1000))
        << "exited with " << program.exitCode() << ": " << program.readAllStandardError().constData();
    // SIGTERM ends the game as its close box would.
    ASSERT_TRUE(test::CatchesSignal(program.processId(), SIGTERM));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
}

// The compositor may put any window in a state of its own (Qt's title bar offers maximise): the
// window takes the size the state has, so the compositor accepts the frames it draws there (weston
// ends a client whose maximised window keeps another size), the game keeps running at its size and
// layout, and is back as it was when the state is left. The game asks its own window, which goes
// through the same configure as the title bar's boxes.
TEST_F(Wayland, WindowsSurviveMaximiseAndFullscreen)
{
    {
        AppWindows windows;
        TForm1 &form = *windows.Form1;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));
        QTest::qWait(100);
        form.SpeedButton1Click();
        const QRect client = form.centralWidget()->geometry();
        const QRect button = form.SpeedButton1->geometry();
        // The records window shown beside it, as a fixed-size dialog.
        QWidget &records = *windows.Form3;
        records.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&records, 10000));
        for (QWidget *window : {static_cast<QWidget *>(&form), &records}) {
            const QSize size = window->size();
            for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
                SCOPED_TRACE(window->windowTitle().toStdString() + " " + std::to_string(int(state)));
                window->windowHandle()->setWindowState(state);
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return window->width() > size.width() && window->height() > size.height(); }, 5000))
                    << "the window took the state's size: " << window->width() << "x" << window->height();
                EXPECT_TRUE(window->windowHandle()->windowStates() & state);
                // A frame drawn in the state and a round trip: the compositor has checked its size.
                window->repaint();
                QGuiApplication::sync();
                EXPECT_EQ(int(form.game.GameOver), 0) << "the game runs on";
                EXPECT_EQ(form.centralWidget()->size(), client.size());
                EXPECT_EQ(form.SpeedButton1->geometry(), button);
                window->windowHandle()->setWindowState(Qt::WindowNoState);
                EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, 5000))
                    << window->width() << "x" << window->height();
            }
        }
        EXPECT_EQ(form.centralWidget()->geometry(), client);
        records.hide();
    }
}

// Remote input through mutter's remote desktop service, as a screen-sharing tool sends it. The
// session lives as long as this process's bus connection.
class RemoteInput
{
public:
    bool start()
    {
        const QDBusMessage reply = call(QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                        QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                                        QStringLiteral("CreateSession"), {});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        m_session = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
        return notify(QStringLiteral("Start"), {});
    }
    bool moveBy(double dx, double dy)
    {
        return notify(QStringLiteral("NotifyPointerMotionRelative"), {dx, dy});
    }
    bool click()
    {
        constexpr int kLeftButton = 0x110; // BTN_LEFT
        return notify(QStringLiteral("NotifyPointerButton"), {kLeftButton, true})
               && notify(QStringLiteral("NotifyPointerButton"), {kLeftButton, false});
    }
    // An evdev key code (linux/input-event-codes.h).
    bool key(quint32 code)
    {
        return notify(QStringLiteral("NotifyKeyboardKeycode"), {code, true})
               && notify(QStringLiteral("NotifyKeyboardKeycode"), {code, false});
    }
    // The key with modifier held down.
    bool chord(quint32 modifier, quint32 code)
    {
        return notify(QStringLiteral("NotifyKeyboardKeycode"), {modifier, true}) && key(code)
               && notify(QStringLiteral("NotifyKeyboardKeycode"), {modifier, false});
    }

private:
    // Plain messages: an interface object would read the service's description and keep it.
    static QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                             const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                                                              path, interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message);
    }
    bool notify(const QString &method, const QVariantList &arguments)
    {
        return call(m_session, QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), method, arguments).type()
               == QDBusMessage::ReplyMessage;
    }
    QString m_session;
};

// Counts the presses a window's widgets get.
class MousePressCount : public QObject
{
public:
    MousePressCount(QWidget &window, int &count) : m_count(count) { qApp->installEventFilter(this); m_window = &window; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            ++m_count;
        return false;
    }

private:
    int &m_count;
    QWidget *m_window = nullptr;
};

// A click on the play window while one of its modal windows is open brings that window back in
// front, and Escape then reaches it. mutter grants the activation only for the serial of a press;
// where the activation is refused (asked without that serial), the keys typed into the play window
// are handed to the modal window, and Escape reaches it all the same.
TEST_F(Wayland, ClickOnThePlayWindowLeavesTheModalWindowTheKeys)
{
    for (const bool withPressSerial : {true, false}) {
        SCOPED_TRACE(withPressSerial ? "activation asked with the press's serial" : "activation refused");
        AskActivationWithPressForTesting(withPressSerial);
        clickThenEscape();
    }
    AskActivationWithPressForTesting(true);
}

void Wayland::clickThenEscape()
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));
    // Filling the screen, the play window is where the pointer goes whatever the placement.
    form.windowHandle()->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.width() > 600; }, 5000));
    RemoteInput input;
    ASSERT_TRUE(input.start()) << "mutter's remote desktop service";
    // The service makes its pointer in the background: the play window takes a click once it is up.
    int presses = 0;
    MousePressCount counter(form, presses);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        input.moveBy(-4000, -4000) && input.moveBy(60, 300) && input.click();
        return presses > 0;
    }, 5000)) << "remote clicks reach the play window";
    QDialog dialog(&form);
    dialog.resize(200, 100);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 5000));
    // The click gives the play window the keyboard; Qt alone would then ask to activate the modal
    // window with the serial of the release, which mutter refuses.
    ASSERT_TRUE(input.click());
    constexpr quint32 kEscape = 1; // KEY_ESC
    // The service's keyboard, too, comes up in the background: Escape until one arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(dialog.isVisible() && input.key(kEscape)); }, 5000))
        << "Escape closed the modal window";
    form.windowHandle()->setWindowState(Qt::WindowNoState);
}

// After the desktop changed the play window's state: a frame drawn in it and a round trip, so the
// compositor has seen it; the game runs on, its client area and Start button where they were.
void expectPlayGoesOn(TForm1 &form, const QRect &client, const QRect &button)
{
    form.repaint();
    QGuiApplication::sync();
    QTest::qWait(200);
    EXPECT_EQ(int(form.game.GameOver), 0) << "the game runs on";
    EXPECT_EQ(form.centralWidget()->geometry(), client);
    EXPECT_EQ(form.SpeedButton1->geometry(), button);
}

// Tiled to the left half of the screen by mutter's own shortcut, the play window keeps its cells
// and layout and the game runs on; the same shortcut gives it back its own size.
TEST_F(Wayland, PlayWindowSurvivesTilingByTheDesktopsShortcut)
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }, 5000));
    form.SpeedButton1Click();
    const QSize size = form.size();
    const QRect client = form.centralWidget()->geometry();
    const QRect button = form.SpeedButton1->geometry();
    RemoteInput input;
    ASSERT_TRUE(input.start()) << "mutter's remote desktop service";
    constexpr quint32 kSuper = 125, kLeft = 105; // KEY_LEFTMETA, KEY_LEFT
    // The service's keyboard comes up in the background: the shortcut again until it takes, each
    // time after the last one had time to.
    QElapsedTimer sinceAsked;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        if (form.height() > size.height())
            return true;
        if (!sinceAsked.isValid() || sinceAsked.elapsed() > 500) {
            EXPECT_TRUE(input.chord(kSuper, kLeft));
            sinceAsked.start();
        }
        return false;
    }, 10000)) << "tiled: " << form.width() << "x" << form.height();
    expectPlayGoesOn(form, client, button);
    ASSERT_TRUE(input.chord(kSuper, kLeft));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.size() == size; }, 5000))
        << form.width() << "x" << form.height();
}

// The key in P's place, as the compositor sends it, is found in the compositor's keymap by the code
// Qt gives its event: under a layout without Latin letters that place is all the game has to go by
// (the keymaps of such layouts are checked with the play window's keys).
TEST_F(Wayland, ThePKeysPlaceIsFoundInTheCompositorsKeymap)
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }, 5000));
    struct KeySeen : QObject {
        quint32 code = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                code = static_cast<QKeyEvent *>(event)->nativeScanCode();
            return false;
        }
    } seen;
    qApp->installEventFilter(&seen);
    RemoteInput input;
    ASSERT_TRUE(input.start()) << "mutter's remote desktop service";
    constexpr quint32 kP = 25; // KEY_P
    // The service's keyboard comes up in the background: P until one arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.code != 0 || !input.key(kP); }, 5000)) << "a key arrived";
    qApp->removeEventFilter(&seen);
    KeyboardMapping mapping;
    ASSERT_TRUE(ReadCompositorKeyboardMapping(mapping));
    EXPECT_TRUE(KeycodeIsP(mapping, seen.code)) << seen.code;
    EXPECT_FALSE(KeycodeIsP(mapping, seen.code + 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.game.GameOver == 0; }, 5000)) << "P started a game";
}

// A window opened by a click on a menu item takes the keys: Escape closes the records window
// opened from the menu with the mouse alone.
TEST_F(Wayland, AWindowOpenedFromTheMenuByMouseTakesTheKeys)
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));
    QTest::qWait(100);
    form.windowHandle()->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.width() > 600; }, 5000));
    RemoteInput input;
    ASSERT_TRUE(input.start()) << "mutter's remote desktop service";
    // Maximised, the window's frame starts at the screen's top-left corner.
    const QMargins frame = form.windowHandle()->frameMargins();
    const auto at = [&](QPoint inWindow) { return inWindow + QPoint(frame.left(), frame.top()); };
    const QRect title = form.menuBar()->actionGeometry(form.G1->menuAction());
    const QPoint menu = at(form.menuBar()->mapTo(&form, title.center()));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        if (form.G1->isVisible())
            return true;
        input.moveBy(-4000, -4000) && input.moveBy(menu.x(), menu.y()) && input.click();
        QTest::qWait(300);
        return form.G1->isVisible();
    }, 10000)) << "the menu opened";
    const QPoint item = form.G1->actionGeometry(form.S1).center();
    const QPoint onScreen = form.G1->mapToGlobal(item) - form.mapToGlobal(QPoint(0, 0)) + at(QPoint(0, 0));
    // The command runs the window's own loop: Escape is sent from inside it, and after 10 s of
    // tries the window is closed by hand, so that a fault fails the test rather than hangs it.
    QWidget &records = *windows.Form3;
    constexpr quint32 kEscape = 1; // KEY_ESC
    bool opened = false;
    bool closedByHand = false;
    QElapsedTimer open;
    QTimer escape;
    escape.setInterval(200);
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (!records.isVisible())
            return;
        if (!opened) {
            opened = true;
            open.start();
        }
        if (open.elapsed() > 10000) {
            closedByHand = true;
            records.close();
        } else {
            input.key(kEscape);
        }
    });
    escape.start();
    ASSERT_TRUE(input.moveBy(-4000, -4000) && input.moveBy(onScreen.x(), onScreen.y()) && input.click());
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened && !records.isVisible(); }, 20000))
        << "the records window opened and closed";
    EXPECT_FALSE(closedByHand) << "Escape closed the records window";
    form.windowHandle()->setWindowState(Qt::WindowNoState);
}

// sway's answer to a command, read as JSON; null when it gave none.
QJsonDocument swaymsg(const QStringList &arguments)
{
    QProcess message;
    message.start(QStringLiteral("swaymsg"), QStringList{QStringLiteral("-r"), QStringLiteral("-s"),
                                                         gWeston->swaySocket()} + arguments);
    if (!message.waitForFinished(10000))
        return {};
    return QJsonDocument::fromJson(message.readAllStandardOutput());
}

// Where sway keeps the window of that title: "floating" or "tiled", with its geometry as the
// client set it; empty when sway has no such window.
struct SwayPlace {
    QString kind;
    QSize geometry;
    QSize output;
};

void findIn(const QJsonObject &node, const QString &title, const QSize &output, SwayPlace &place)
{
    const QSize here = node.value(QStringLiteral("type")).toString() == QStringLiteral("output")
                           ? QSize(node[QStringLiteral("rect")][QStringLiteral("width")].toInt(),
                                   node[QStringLiteral("rect")][QStringLiteral("height")].toInt())
                           : output;
    for (const char *list : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(list)).toArray()) {
            const QJsonObject object = child.toObject();
            if (object.value(QStringLiteral("name")).toString() == title) {
                const QJsonObject geometry = object.value(QStringLiteral("geometry")).toObject();
                place = {qstrcmp(list, "floating_nodes") == 0 ? QStringLiteral("floating") : QStringLiteral("tiled"),
                         QSize(geometry.value(QStringLiteral("width")).toInt(),
                               geometry.value(QStringLiteral("height")).toInt()),
                         here};
            }
            findIn(object, title, here, place);
        }
    }
}

SwayPlace swayPlace(const QString &title)
{
    SwayPlace place;
    findIn(swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).object(), title, {}, place);
    return place;
}

// A tiling compositor floats a window of one size at that size; tiled by the player or made
// fullscreen, the play window keeps its cells and layout and the game runs on, and floating again
// it is back at its own size. At a scale, the game draws at the output's scale.
TEST_F(Wayland, PlayWindowFloatsAtItsOwnSizeOnATilingDesktop)
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));
    const QString title = form.windowTitle();
    SwayPlace place;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(place = swayPlace(title)).kind.isEmpty(); }, 5000))
        << "sway has the play window";
    EXPECT_EQ(place.kind.toStdString(), "floating");
    const QSize own = form.frameGeometry().size();
    EXPECT_EQ(place.geometry, own) << place.geometry.width() << "x" << place.geometry.height() << " in "
                                   << place.output.width() << "x" << place.output.height();
    EXPECT_EQ(form.devicePixelRatio(), gScale) << "drawn at the output's scale";
    // A dialog floats too, by its owner as by its size.
    QWidget &records = *windows.Form3;
    records.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&records, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return swayPlace(records.windowTitle()).kind == QStringLiteral("floating"); },
                                5000));
    records.hide();

    QTest::qWait(100);
    form.SpeedButton1Click();
    const QSize size = form.size();
    const QRect client = form.centralWidget()->geometry();
    const QRect button = form.SpeedButton1->geometry();
    const QString criteria = QStringLiteral("[title=\"%1\"]").arg(title);
    for (const char *command : {"floating disable", "fullscreen enable"}) {
        SCOPED_TRACE(command);
        swaymsg({criteria + QLatin1Char(' ') + QLatin1String(command)});
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.height() > size.height(); }, 5000))
            << "the window took sway's size: " << form.width() << "x" << form.height();
        expectPlayGoesOn(form, client, button);
        swaymsg({criteria + (qstrcmp(command, "floating disable") == 0 ? QStringLiteral(" floating enable")
                                                                      : QStringLiteral(" fullscreen disable"))});
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.size() == size; }, 5000))
            << form.width() << "x" << form.height();
    }
    EXPECT_EQ(swayPlace(title).kind.toStdString(), "floating");
}

} // namespace
} // namespace tumblo

#if defined(__SANITIZE_ADDRESS__)
// Qt's Wayland client and the Mesa EGL driver it loads keep some objects until the process ends.
// Full stacks on allocation let those system libraries be told apart from the game's own leaks.
extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libwayland-client.so\nleak:libEGL_mesa.so\n";
}
#endif

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const bool mutter = argc > 1 && qstrcmp(argv[1], "mutter") == 0;
    const bool sway = argc > 1 && qstrcmp(argv[1], "sway") == 0;
    if (sway && argc > 2)
        tumblo::gScale = std::atof(argv[2]);
    // Remote input, xdg-activation and the tiling shortcut are mutter's; weston has none of them.
    if (!mutter)
        tumblo::test::ExcludeCases(
            "Wayland.ClickOnThePlayWindow*:Wayland.PlayWindowSurvivesTiling*:Wayland.AWindowOpenedFromTheMenu*"
            ":Wayland.ThePKeysPlace*");
    // sway tiles or floats, and has no maximised state; the others do not tile on their own.
    tumblo::test::ExcludeCases(sway ? "Wayland.WindowsSurviveMaximise*" : "Wayland.PlayWindowFloats*");
    // The platform must be settled before the application exists, so the compositor starts first.
    auto weston = std::make_unique<tumblo::test::DisplayServer>();
    // A bus of its own, which ends with the test, for the program it runs; mutter starts with one.
    if (sway ? weston->startCompositor(tumblo::test::WaylandCompositor::Sway, tumblo::gScale)
                   && weston->startSessionBus()
             : mutter ? weston->startCompositor(tumblo::test::WaylandCompositor::Mutter)
                      : weston->startWeston() && weston->startSessionBus()) {
        qunsetenv("DISPLAY");
        qunsetenv("QT_QPA_PLATFORM");
        qputenv("WAYLAND_DISPLAY", weston->display());
        qputenv("XDG_RUNTIME_DIR", weston->runtimeDir());
        tumblo::gChoice = tumblo::ChooseDisplay();
        tumblo::ApplyDisplayChoice(tumblo::gChoice);
        tumblo::gWeston = weston.get();
    } else {
        tumblo::gWestonError = weston->error();
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the tests skip
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        tumblo::InitPlayResources();
        result = tumblo::test::TestsResult(RUN_ALL_TESTS());
    }
    // The application lets go of its connection before the compositor stops.
    weston.reset();
    return result;
}
