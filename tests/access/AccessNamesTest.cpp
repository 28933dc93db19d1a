// SPDX-License-Identifier: GPL-3.0-or-later
// Every window's controls named for screen readers; the play area, the counters and the records
// described; the game's news carried by the notification; dialogs opening on their first control.
#include "AccessTree.h"
#include "PlayFixture.h"

#include "Announcer.h"
#include "Catalogue.h"
#include "CellBoard.h"
#include "GlyphButton.h"
#include "HelpWindow.h"
#include "KeyCodes.h"
#include "PieceSetDialog.h"
#include "RecordName.h"
#include "ShapeNames.h"
#include "StartSettingsDialog.h"
#include "TAboutBox.h"
#include "TForm3.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <utility>

namespace tumblo::test {
namespace {

// These tests ask Qt's accessibility layer what a screen reader would get from the game's own
// windows: roles, names, descriptions and label relations. The fixture supplies the windows and a
// game whose fields the tests set directly, and timer ticks are called by hand, so play moves on
// without waiting for real time. News is tested differently from the rest: a filter on the
// notification widget notes its name at each show event. Pending events must be handled before
// such a check, since news can still be waiting in the event loop.
class AccessTest : public PlayTest {
protected:
    // The interface belongs to Qt's accessibility cache, so callers use the pointer and do not
    // delete it.
    static QAccessibleInterface *access(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }
    // Lets the notification's pending news out.
    static void settle() { QApplication::processEvents(); }

    // Fills the bottom row and sets the rows one short of a level: the next lock raises it.
    void oneRowFromLevelTwo()
    {
        // One cleared row makes 29 + 1 = 30, the count at which level 2 is expected; the
        // end-of-game news later shows the same 30.
        game().Lines = 29;
        for (int c = kLeftWellCol; c <= kRightWellCol; ++c)
            game().SettledBoard.at(kBottomWellRow, c) = 1;
    }
    // Tests the condition before each tick, so a condition that already holds costs no tick. After
    // 40 ticks it gives up without failing, so the caller has to check the result itself.
    void stepUntil(const std::function<bool()> &done)
    {
        for (int tick = 0; tick < 40 && !done(); ++tick)
            form().Timer1Timer();
    }
};

struct WindowRow {
    const char *name;
    std::function<QWidget *(AppWindows &)> window;
};

TEST_F(AccessTest, EveryControlOfEveryWindowHasARoleAndAName)
{
    startGame();
    const WindowRow rows[] = {
        {"play window", [](AppWindows &w) -> QWidget * { return w.Form1.get(); }},
        {"start settings", [](AppWindows &w) -> QWidget * { return w.BtnBottomDlg.get(); }},
        {"piece set", [](AppWindows &w) -> QWidget * { return w.Form2.get(); }},
        {"records", [](AppWindows &w) -> QWidget * { return w.Form3.get(); }},
        {"help", [](AppWindows &w) -> QWidget * { return w.Form4.get(); }},
        {"about", [](AppWindows &w) -> QWidget * { return w.AboutBox.get(); }},
    };
    for (const WindowRow &row : rows) {
        QWidget *window = row.window(windows());
        // The tree walk skips invisible nodes. A window left hidden would give an empty list and
        // pass without being checked.
        window->show();
        settle();
        // Joining the list puts each unnamed control into the failure text, and the full tree
        // follows to help find it by its path.
        EXPECT_EQ(UnnamedControls(window).join(QLatin1Char('\n')).toStdString(), "")
            << row.name << ":\n" << AccessTreeLines(window).join(QLatin1Char('\n')).toStdString();
        if (window != &form())
            window->hide();
    }
}

TEST_F(AccessTest, TheNameBoxHasARoleAndANameForEveryControl)
{
    startUp();
    // The list starts with an entry so that the test fails if the box never opens: the callback
    // would then not run, and "not opened" would remain.
    QStringList unnamed{QStringLiteral("not opened")};
    // The answer is arranged before the box is asked for. The callback reads the names while the
    // box is still up, then rejects it so that the modal call can return.
    AnswerModals(&form(), 1, [&](QWidget *box) {
        unnamed = UnnamedControls(box);
        qobject_cast<QInputDialog *>(box)->reject();
    });
    AskRecordName(QByteArray("Ann"), &form());
    EXPECT_EQ(unnamed.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(AccessTest, EachShapeBoxIsNamedByItsNumberAndItsBlocks)
{
    TForm2 &dialog = *windows().Form2;
    // The first capture is the shape's number and the second its block count: a name starting
    // "方块3: " and ending ", 4格" gives 3 and 4.
    const QRegularExpression pattern(QStringLiteral("^方块(\\d+): .+, (\\d+)格$"));
    for (int type = 1; type <= kTypeCount; ++type) {
        const QString name = access(dialog.CheckBoxes[type])->text(QAccessible::Name);
        const QRegularExpressionMatch match = pattern.match(name);
        // Stops here on a mismatch, because the captures of a failed match are empty and would
        // both read as 0.
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        EXPECT_EQ(match.captured(1).toInt(), type) << name.toStdString();
        int blocks = 0;
        // The expected count comes from the catalogue's 5 by 5 grid, indexed from 1. Adding up the
        // cells counts blocks because a filled cell holds 1.
        const PieceGrid shape = CatalogueShape(type);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                blocks += shape.at(r, c);
        EXPECT_EQ(match.captured(2).toInt(), blocks) << name.toStdString();
    }
}

TEST_F(AccessTest, CaptionsLabelTheirValuesAndBars)
{
    const auto labelledBy = [](QObject *control, QObject *caption) {
        // Each relation pairs another object's interface with the kind of relation; one control
        // may have several, so finding the caption among them is enough.
        for (const auto &relation : access(control)->relations(QAccessible::Label))
            if (relation.first->object() == caption)
                return true;
        return false;
    };
    EXPECT_TRUE(labelledBy(form().Label4, form().Label1));
    EXPECT_TRUE(labelledBy(form().Label5, form().Label2));
    EXPECT_TRUE(labelledBy(form().Label6, form().Label3));
    TBtnBottomDlg &settings = *windows().BtnBottomDlg;
    EXPECT_TRUE(labelledBy(settings.ScrollBar1, settings.Label1));
    EXPECT_TRUE(labelledBy(settings.ScrollBar2, settings.Label2));
    // The relation alone does not prove what is spoken, so the name the bar ends up with is
    // checked too.
    EXPECT_EQ(access(settings.ScrollBar1)->text(QAccessible::Name), QStringLiteral("开始层数"));
    TForm3 &records = *windows().Form3;
    EXPECT_TRUE(labelledBy(records.Label2, records.Label1));
    EXPECT_TRUE(labelledBy(records.Label5, records.Label4));
}

TEST_F(AccessTest, ThePlayAreaDescribesWhatItShows)
{
    startGame();
    CellBoard *cells = form().Cells;
    QAccessibleInterface *area = access(cells);
    EXPECT_EQ(area->role(), QAccessible::Canvas);
    EXPECT_EQ(area->text(QAccessible::Name), QStringLiteral("游戏区"));
    int shown = 0;
    // The description names the next piece by its form, which is looked up by type number. The
    // number is found by comparing grids; 0 means that no catalogue shape matched.
    for (int type = 1; type <= kTypeCount && shown == 0; ++type)
        if (game().NextPiece.cells == CatalogueShape(type).cells)
            shown = type;
    ASSERT_NE(shown, 0);
    const QString running = area->text(QAccessible::Description);
    EXPECT_TRUE(running.startsWith(QStringLiteral("游戏进行中。分数 0, 层数 0, 等级 1。")))
        << running.toStdString();
    EXPECT_TRUE(running.contains(QStringLiteral("下一个方块: ") + ShapeFormName(shown)))
        << running.toStdString();
    // Read on request only: a change of score is never announced.
    game().Score = 1234;
    // Score was set behind the form's back, so the counters are refreshed by hand before the
    // description is read.
    form().ShowCounters();
    settle();
    EXPECT_TRUE(area->text(QAccessible::Description).contains(QStringLiteral("分数 1234")));
    // The last words spoken are still those of the start, even after the score changed and the
    // pending events ran.
    EXPECT_EQ(form().announcer().spoken(), QStringLiteral("游戏开始, 等级 1"));
    // With a game running this button pauses; in the news test the same click starts the game.
    form().SpeedButton1Click();
    EXPECT_TRUE(area->text(QAccessible::Description).startsWith(QStringLiteral("游戏已暂停")));
}

// Records the name the notification has each time it appears: a screen reader speaks it then.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(QWidget *watched) { watched->installEventFilter(this); }
    // Hands over the names and empties the list, so each check sees only what appeared since the
    // one before.
    QStringList take() { return std::exchange(m_shown, {}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The name is read at the moment of showing, so news set only after the widget appears
        // would be recorded under the old name.
        if (event->type() == QEvent::Show)
            m_shown << static_cast<QWidget *>(watched)->accessibleName();
        // False lets the event go on to the widget, which must still be shown as usual.
        return false;
    }

private:
    QStringList m_shown;
};

// What the notification tells, and when: it appears once for each piece of news.
TEST_F(AccessTest, TheGamesNewsIsShownAsANotification)
{
    // The form hands out a const reference, but installing an event filter needs a mutable object.
    auto &announcer = const_cast<Announcer &>(form().announcer());
    // Watching begins before startup, so a notification shown during startup would turn up in the
    // first list and fail it.
    ShowWatch watch(&announcer);
    const auto news = [&watch] { return watch.take(); };

    startUp();
    form().SpeedButton1Click(); // start, with its level banner
    settle();
    EXPECT_EQ(news(), QStringList{QStringLiteral("游戏开始, 等级 1")});
    runBannerOut();
    pressKey(kVkP);
    releaseKey(kVkP);
    settle();
    EXPECT_EQ(news(), QStringList{QStringLiteral("游戏暂停")});
    pressKey(kVkP);
    releaseKey(kVkP);
    settle();
    EXPECT_EQ(news(), QStringList{QStringLiteral("游戏继续")});

    oneRowFromLevelTwo();
    stepUntil([this] { return game().Level == 2; });
    settle();
    EXPECT_EQ(news(), QStringList{QStringLiteral("升到等级 2")});

    runBannerOut();
    blockTheWell();
    // A marker with two uses: it fails the comparison if no window opens, and it tells the
    // callback whether the first window has been handled.
    QStringList beforeTheRecords{QStringLiteral("no window opened")};
    AnswerModals(&form(), 2, [&](QWidget *modal) {
        // Only the first window takes the news. Anything announced after that stays in the watch
        // and fails the empty-list check further down.
        if (beforeTheRecords.first() == QStringLiteral("no window opened"))
            beforeTheRecords = news();
        modal->close();
    });
    stepUntil([this] { return game().GameOver == 1; });
    settle();
    // The pause that ends play is not news; the end is, said before the first window opens.
    EXPECT_EQ(beforeTheRecords, QStringList{QStringLiteral("游戏结束, 分数 %1, 层数 30")
                                                .arg(game().Score)});
    EXPECT_EQ(news(), QStringList());

    // Nothing drawn: the notification has no area.
    EXPECT_TRUE(announcer.geometry().isEmpty());
    EXPECT_EQ(access(&announcer)->role(), QAccessible::Notification);
}

TEST_F(AccessTest, TheRecordsWindowDescribesBothRecords)
{
    TForm3 &records = *windows().Form3;
    records.show();
    // Zero and 佚名 are the values of reset records, so this holds only while no result has been
    // stored.
    EXPECT_EQ(access(&records)->text(QAccessible::Description),
              QStringLiteral("层数纪录 0, 佚名。分数纪录 0, 佚名。"));
    records.hide();
}

// Each dialog's second opening starts on the control its first opening started on.
TEST_F(AccessTest, DialogsOpenOnTheirFirstControlEveryTime)
{
    // The last control is where focus is left before closing; in the about box it is the same
    // button as the first.
    struct Row {
        const char *name;
        QDialog *dialog;
        QWidget *first;
        QWidget *last;
    };
    TBtnBottomDlg &settings = *windows().BtnBottomDlg;
    TForm2 &pieces = *windows().Form2;
    TForm3 &records = *windows().Form3;
    TForm4 &help = *windows().Form4;
    const Row rows[] = {
        {"start settings", &settings, settings.OKBtn, settings.ScrollBar2},
        {"piece set", &pieces, pieces.BitBtn1, pieces.CheckBoxes[kTypeCount]},
        {"records", &records, records.BitBtn1, records.BitBtn2},
        {"help", &help, help.BitBtn1, help.Memo1},
        {"about", windows().AboutBox.get(), windows().AboutBox->OKButton, windows().AboutBox->OKButton},
    };
    for (const Row &row : rows) {
        row.dialog->show();
        // Asks the dialog for its own focus widget, which is known even when the window system has
        // not made the dialog active.
        EXPECT_EQ(row.dialog->focusWidget(), row.first) << row.name << ", first opening";
        // Focus is moved away before closing. Otherwise a dialog that merely kept its old focus
        // would pass the second check.
        row.last->setFocus();
        row.dialog->reject();
        row.dialog->show();
        EXPECT_EQ(row.dialog->focusWidget(), row.first) << row.name << ", second opening";
        row.dialog->hide();
    }
}

} // namespace
} // namespace tumblo::test
