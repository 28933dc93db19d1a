// SPDX-License-Identifier: GPL-3.0-or-later
// Under the session's window manager, every window the game opens belongs to the window it is
// opened from (WM_TRANSIENT_FOR) and is offered only the boxes its kind has.
#include "AppWindows.h"
#include "DesktopSession.h"
#include "GlyphButton.h"
#include "ModalWatch.h"
#include "RecordMessages.h"
#include "TForm1.h"
#include "TForm3.h"
#include "CheckRecord.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tumblo::test {
namespace {

enum class Kind {
    Fixed,   // a fixed dialog: the close box alone
    Chooser, // Qt's colour chooser: only its owner is checked
};

// The modal windows that open while a command runs, each met by the next visit in turn, from the
// modal watch's poll, which keeps running inside the nested loops a visit may open.
class ModalVisits {
public:
    using Visit = std::function<void(QWidget *)>;

    explicit ModalVisits(std::vector<Visit> visits)
        : m_visits(std::move(visits)), m_watch(new ModalWatch([this](QWidget *modal) { visit(modal); }, 20))
    {
    }
    ~ModalVisits()
    {
        if (m_watch)
            m_watch->end();
    }
    ModalVisits(const ModalVisits &) = delete;
    ModalVisits &operator=(const ModalVisits &) = delete;

    bool allMade() const { return m_next == m_visits.size(); }
    int unexpected = 0;

private:
    void visit(QWidget *modal)
    {
        if (m_next < m_visits.size()) {
            m_visits[m_next++](modal);
        } else {
            ++unexpected;
            modal->close();
        }
    }

    std::vector<Visit> m_visits;
    std::size_t m_next = 0;
    QPointer<ModalWatch> m_watch;
};

void closeWindow(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

class WindowOwners : public DesktopTest {
protected:
    void setUpCase() override
    {
        m_windows = std::make_unique<AppWindows>();
        ASSERT_TRUE(eventually([this] { return form().startupDone(); }));
        ASSERT_TRUE(managed(form()));
    }
    void TearDown() override
    {
        m_windows.reset();
        DesktopTest::TearDown();
    }

    TForm1 &form() { return *m_windows->Form1; }

    // What a window of its kind must show once the manager has framed it, opened from opener.
    static void expectBelongs(QWidget *window, QWidget &opener, Kind kind)
    {
        SCOPED_TRACE(window->windowTitle().toStdString());
        ASSERT_TRUE(managed(*window)) << "the window manager did not frame it";
        EXPECT_EQ(transientFor(windowOf(*window)), windowOf(opener))
            << "not transient for " << opener.windowTitle().toStdString();
        if (kind != Kind::Fixed)
            return;
        const std::vector<std::uint32_t> actions = values(windowOf(*window), "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(has(actions, "_NET_WM_ACTION_CLOSE"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_RESIZE"));
        // KWin offers minimise on a modal dialog by its own rule, and takes the owner along.
        if (SessionManager() != WindowManager::KWin || !window->isModal()) {
            EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MINIMIZE"));
        }
    }

    // A visit that checks the window and closes it.
    static ModalVisits::Visit check(QWidget &opener, Kind kind = Kind::Fixed)
    {
        return [&opener, kind](QWidget *window) {
            expectBelongs(window, opener, kind);
            closeWindow(window);
        };
    }

    // Runs command, which returns once its windows have closed, and meets them with visits.
    static void run(const std::function<void()> &command, std::vector<ModalVisits::Visit> visits)
    {
        ModalVisits modal(std::move(visits));
        command();
        EXPECT_TRUE(modal.allMade()) << "fewer windows opened than expected";
        EXPECT_EQ(modal.unexpected, 0) << "more windows opened than expected";
    }

private:
    std::unique_ptr<AppWindows> m_windows;

protected:
    AppWindows &windows() { return *m_windows; }
};

TEST_F(WindowOwners, PlayWindowOffersMinimiseAndCloseButNoMaximise)
{
    EXPECT_EQ(transientFor(windowOf(form())), 0u);
    const std::vector<std::uint32_t> actions = values(windowOf(form()), "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_MINIMIZE"));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_RESIZE"));
}

TEST_F(WindowOwners, MenuWindowsBelongToThePlayWindow)
{
    TForm1 &play = form();
    run([&] { play.T1Click(); }, {check(play)});
    run([&] { play.B1Click(); }, {check(play)});
    run([&] { play.C1Click(); }, {check(play)});
    run([&] { play.A1Click(); }, {check(play)});
    run([&] { play.C2Click(); }, {check(play, Kind::Chooser)});
    run([&] { play.A2Click(); }, {check(play, Kind::Chooser)});
}

TEST_F(WindowOwners, DeleteQuestionBelongsToTheRecords)
{
    TForm1 &play = form();
    TForm3 &records = *windows().Form3;
    const ModalVisits::Visit openQuestion = [&](QWidget *window) {
        expectBelongs(window, play, Kind::Fixed);
        // Answered No inside the records' own loop; the records close after.
        records.BitBtn2->click();
        closeWindow(window);
    };
    const ModalVisits::Visit answerNo = [&](QWidget *window) {
        expectBelongs(window, records, Kind::Fixed);
        if (auto *box = qobject_cast<QMessageBox *>(window))
            box->button(QMessageBox::No)->click();
        else
            closeWindow(window);
    };
    run([&] { play.S1Click(); }, {openQuestion, answerNo});
}

TEST_F(WindowOwners, NameBoxAndWarningsBelongToThePlayWindow)
{
    TForm1 &play = form();
    TForm3 &records = *windows().Form3;
    // A fresh file holds 0 rows: a game of 5 beats it and the name is asked for.
    run([&] { CheckRecord(QStringLiteral("任天堂型"), 5, 100, records); },
        {check(play), check(play)});
    // The record check's warnings go to the records dialog's owner.
    run([&] { ShowWarning(records.parentWidget(), QStringLiteral("写文件失败,请检查磁盘")); },
        {check(play)});
}

// What a taskbar sends when the player clicks a window's entry (EWMH, source 2: a pager).
void activateAsTaskbar(xcb_window_t window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection());
}

// KWin offers minimise on a modal dialog; as the dialog belongs to the play window, both go, and
// bringing the play window back brings the dialog back over it. Run under KWin only (the main).
TEST_F(WindowOwners, UnderKWinAMinimisedDialogTakesThePlayWindowAlong)
{
    TForm1 &play = form();
    const auto iconic = [](QWidget &window) {
        const std::vector<std::uint32_t> state = values(windowOf(window), "WM_STATE");
        return !state.empty() && state.front() == 3; // IconicState
    };
    const ModalVisits::Visit minimiseAndRestore = [&](QWidget *records) {
        EXPECT_TRUE(managed(*records));
        // As a player would: the title-bar box of a dialog that has come up in front.
        EXPECT_TRUE(eventually([&] { return QApplication::activeWindow() == records; }));
        records->showMinimized();
        EXPECT_TRUE(eventually([&] { return iconic(*records) && iconic(play); }))
            << "records iconic: " << iconic(*records) << ", play window iconic: " << iconic(play);
        activateAsTaskbar(windowOf(play));
        EXPECT_TRUE(eventually([&] {
            return !iconic(play) && !iconic(*records) && QApplication::activeWindow() == records;
        })) << "the records are not back in front; play window iconic: " << iconic(play);
        closeWindow(records);
    };
    run([&] { play.S1Click(); }, {minimiseAndRestore});
}

// Real input through the X server, as the player gives it (XTest, by xdotool).
bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The player clicks the play window while the records are open, closes them with Escape, and
// opens the menu with Alt+G at once: the play window has the keyboard, so it must have the menu
// keys too, whatever the window manager shows as active.
TEST_F(WindowOwners, MenuKeysWorkAtOnceAfterADialogCloses)
{
    TForm1 &play = form();
    const QPoint inWell = play.mapToGlobal(QPoint(play.width() / 3, play.height() / 2));
    const ModalVisits::Visit clickPlayThenEscape = [&](QWidget *records) {
        ASSERT_TRUE(managed(*records));
        EXPECT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(inWell.x()),
                             QString::number(inWell.y()), QStringLiteral("click"), QStringLiteral("1")}));
        QTest::qWait(300);
        EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        if (!eventually([&] { return !records->isVisible(); }, 5000)) {
            ADD_FAILURE() << "Escape did not reach the records";
            closeWindow(records);
        }
    };
    run([&] { play.S1Click(); }, {clickPlayThenEscape});
    QTest::qWait(100);
    EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+g")}));
    EXPECT_TRUE(eventually([&] { return play.G1->isVisible(); }, 5000)) << "Alt+G opened no menu";
    play.G1->hide();
}

// Which window has X's input focus now.
xcb_window_t inputFocus()
{
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return focus;
}

// As a player does it: the records opened with Alt+G, S; a click on the play window where the
// records leave it uncovered (95,60 of its client area, below the menu bar); Escape. Once the window
// manager has given the play window the keyboard, Alt+G opens the menu, every time.
TEST_F(WindowOwners, MenuKeysWorkAfterAClickBesideTheDialogAndEscape)
{
    TForm1 &play = form();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        bool opened = false;
        const ModalVisits::Visit clickBesideThenEscape = [&](QWidget *records) {
            opened = true;
            ASSERT_TRUE(managed(*records));
            const QPoint beside = play.mapToGlobal(QPoint(95, 60));
            ASSERT_FALSE(records->frameGeometry().contains(beside)) << "the click would land on the records";
            EXPECT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(beside.x()),
                                 QString::number(beside.y()), QStringLiteral("click"), QStringLiteral("1")}));
            QTest::qWait(300);
            EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
            if (!eventually([&] { return !records->isVisible(); }, 5000)) {
                ADD_FAILURE() << "Escape did not reach the records";
                closeWindow(records);
            }
        };
        run([&] {
            // The keys go where X's focus is: on the play window, once a menu closed before has
            // given it back.
            ASSERT_TRUE(eventually([&] { return play.isActiveWindow() && inputFocus() == windowOf(play); }));
            EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+g")}));
            ASSERT_TRUE(eventually([&] { return play.G1->isVisible(); }, 5000)) << "Alt+G opened no menu";
            EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("s")}));
            // The records run their own loop inside this wait, and are met there.
            EXPECT_TRUE(eventually([&] { return opened && !windows().Form3->isVisible(); }))
                << "S opened no records";
        }, {clickBesideThenEscape});
        const xcb_window_t playWindow = windowOf(play);
        EXPECT_TRUE(eventually([&] { return inputFocus() == playWindow; }))
            << "the window manager did not give the play window the keyboard: focus " << inputFocus()
            << ", play window " << playWindow << ", Qt's active window "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
        // The player's pause, longer than Qt waits for the focus to come back after it left.
        QTest::qWait(1000);
        EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+g")}));
        EXPECT_TRUE(eventually([&] { return play.G1->isVisible(); }, 5000)) << "Alt+G opened no menu";
        play.G1->hide();
        QTest::qWait(100);
    }
}

// The about window is the start-up splash too. Opened from the menu by the player's keys after the
// splash is gone, it comes up in front, Escape closes it, and the play window has the keys again.
TEST_F(WindowOwners, AboutWindowOpensOverTheSplashAndGivesTheKeysBack)
{
    TForm1 &play = form();
    bool closed = false;
    const ModalVisits::Visit escape = [&](QWidget *about) {
        closed = true;
        ASSERT_TRUE(managed(*about)) << "the window manager did not frame it";
        ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == about; }, 5000))
            << "the about window never took the keyboard";
        EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        if (!eventually([&] { return !about->isVisible(); }, 5000)) {
            ADD_FAILURE() << "Escape did not reach the about window";
            closeWindow(about);
        }
    };
    // The keys go where X's focus is.
    ASSERT_TRUE(eventually([&] { return play.isActiveWindow() && inputFocus() == windowOf(play); }))
        << "the play window never took the keyboard after the splash";
    run([&] {
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+h")}));
        ASSERT_TRUE(eventually([&] { return play.H1->isVisible(); }, 5000)) << "Alt+H opened no menu";
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("a")}));
        EXPECT_TRUE(eventually([&] { return closed; }, 10000)) << "the about window never opened";
    }, {escape});
    ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == &play; }, 5000))
        << "the play window did not get the keyboard back";
    EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+g")}));
    EXPECT_TRUE(eventually([&] { return play.G1->isVisible(); }, 5000)) << "Alt+G opened no menu";
    play.G1->hide();
}

} // namespace
} // namespace tumblo::test
