// SPDX-License-Identifier: GPL-3.0-or-later
// The menu: captions, the modal frame around every window it opens, the two colours, new game and exit.
#include "PlayFixture.h"

#include "CellBoard.h"
#include "GlyphButton.h"
#include "HelpWindow.h"
#include "KeyCodes.h"
#include "PieceSetDialog.h"
#include "PlayColours.h"
#include "Shapes.h"
#include "StartSettingsDialog.h"
#include "TForm3.h"

#include <QTest>
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

namespace tumblo::test {
namespace {

using MenuTest = PlayTest;

// Each menu is joined into one string, so the order, the separators and the &-marked letters are
// compared at once and a failure prints the whole menu. The letter after & is only the mnemonic in
// the text and is not a shortcut, so the captions can carry it while every action's shortcut stays
// empty.
TEST_F(MenuTest, CaptionsAndSeparatorsWithoutShortcuts)
{
    QStringList game;
    for (QAction *action : form().G1->actions())
        game << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(game.join(u'|'),
              QStringLiteral("重新游戏(&N)|最高纪录(&S)...|-|开局设定(&T)...|方块类型(&B)...|"
                             "方块颜色(&C)...|背景颜色(&A)...|-|退出游戏(&X)"));
    QStringList help;
    for (QAction *action : form().H1->actions())
        help << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(help.join(u'|'), QStringLiteral("帮助内容(&C)...|-|关于游戏(&A)..."));
    EXPECT_EQ(form().G1->title(), QStringLiteral("游戏(&G)"));
    EXPECT_EQ(form().H1->title(), QStringLiteral("帮助(&H)"));
    for (QAction *action : form().G1->actions() + form().H1->actions())
        EXPECT_TRUE(action->shortcut().isEmpty());
}

// One half of the parameter pair: the handler is called on the fixture's form, and the name
// becomes part of the test's name.
struct FramedCommand {
    const char *name;
    void (TForm1::*handler)();
};

// The other half. The function pointer is plain, so the lambdas that fill it can't capture and
// have to do everything through the form they are given.
struct PlayState {
    const char *name;
    void (*enter)(TForm1 &);
};

// Combine crosses 7 commands with 4 states, so the body below runs 28 times and can't assume that
// a game is running.
class ModalFrameTest : public PlayTest,
                       public ::testing::WithParamInterface<std::tuple<FramedCommand, PlayState>> {};

TEST_P(ModalFrameTest, TimersAreStoppedWhileOpenAndPutBackAfter)
{
    startUp();
    const auto [command, state] = GetParam();
    state.enter(form());
    // The values to compare with are read from the state just entered rather than written out, as
    // they differ from state to state.
    const bool timer1 = form().Timer1->isEnabled();
    const bool timer2 = form().Timer2->isEnabled();
    const QString caption = form().SpeedButton1->text();
    const Byte paused = game().Paused;
    // Starts false, so a window that never opens fails the check as well.
    bool stoppedWhileOpen = false;
    // The answer has to be arranged before the handler is called: the handler returns only when
    // the window has closed, and the flag is read straight after it.
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        stoppedWhileOpen = !form().Timer1->isEnabled() && !form().Timer2->isEnabled();
        // A dialog is rejected so that nothing in it is taken over; a window that is not a QDialog
        // has no reject() and is closed.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    (form().*command.handler)();
    EXPECT_TRUE(stoppedWhileOpen);
    EXPECT_EQ(form().Timer1->isEnabled(), timer1);
    EXPECT_EQ(form().Timer2->isEnabled(), timer2);
    EXPECT_EQ(form().SpeedButton1->text(), caption);
    EXPECT_EQ(game().Paused, paused);
    // Activation arrives through the event loop some time after the window closes, so it is waited
    // for and not read once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form(); }, 1000))
        << "the play window has the keyboard back";
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommandInEveryState, ModalFrameTest,
    ::testing::Combine(
        ::testing::Values(FramedCommand{"Records", &TForm1::S1Click},
                          FramedCommand{"StartSettings", &TForm1::T1Click},
                          FramedCommand{"PieceSet", &TForm1::B1Click},
                          FramedCommand{"BlockColour", &TForm1::C2Click},
                          FramedCommand{"BackgroundColour", &TForm1::A2Click},
                          FramedCommand{"Help", &TForm1::C1Click},
                          FramedCommand{"About", &TForm1::A1Click}),
        ::testing::Values(PlayState{"NotStarted", [](TForm1 &) {}},
                          PlayState{"Running",
                                    [](TForm1 &form) {
                                        form.SpeedButton1Click();
                                        // A held Left starts the sideways repeat, so that Timer2
                                        // is something the window has to stop and put back.
                                        std::uint16_t key = kVkLeft;
                                        form.FormOnKeyDown(key);
                                    }},
                          PlayState{"Paused",
                                    [](TForm1 &form) {
                                        // The same button does both: the first click starts the
                                        // game, the second pauses it.
                                        form.SpeedButton1Click();
                                        form.SpeedButton1Click();
                                    }},
                          PlayState{"Ended",
                                    [](TForm1 &form) {
                                        form.SpeedButton1Click();
                                        // Arranged before EndGame, which opens the records window
                                        // itself and would otherwise wait for an answer.
                                        AcceptModals(&form, 1); // the records
                                        form.EndGame();
                                        // As Timer1Timer does once StepDown returns.
                                        form.Timer1->setEnabled(true);
                                    }})),
    [](const auto &info) {
        // GoogleTest wants unique names without spaces or punctuation; "Records" and "Paused" give
        // "RecordsPaused".
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

struct OpenedWindow {
    const char *name;
    void (TForm1::*handler)();
    // Gives the window if it has been built, else null. The lambdas below spell out QWidget * as
    // their return type because a lambda returning the derived type would not convert to this
    // pointer.
    QWidget *(*built)(AppWindows &);
};

class FirstOpeningTest : public PlayTest, public ::testing::WithParamInterface<OpenedWindow> {};

// Each window is built by its first opening, in the play state of that moment, and the same
// window comes back at every later opening.
TEST_P(FirstOpeningTest, TheFirstOpeningBuildsTheWindowAndLaterOnesReuseIt)
{
    startUp();
    const OpenedWindow &command = GetParam();
    // Starting up must not build the window already, or the loop would not see a first opening.
    EXPECT_EQ(command.built(windows()), nullptr);
    QWidget *first = nullptr;
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        QWidget *seen = nullptr;
        bool centred = false;
        AnswerModals(&form(), 1, [&](QWidget *modal) {
            seen = modal;
            const QPoint middle = modal->frameGeometry().center();
            // The distance is |dx| + |dy|, which leaves room for integer rounding of the two
            // centres: one pixel off both ways gives 2 and passes, two and one give 3 and fail.
            // The whole screen counts, not just the part free of panels.
            centred = (modal->screen()->geometry().center() - middle).manhattanLength() <= 2;
            modal->close();
        });
        (form().*command.handler)();
        ASSERT_NE(seen, nullptr) << "the window opened";
        EXPECT_EQ(seen, command.built(windows()));
        EXPECT_TRUE(centred);
        // Closing only hides the window; it has to live on for the next opening to find it.
        EXPECT_FALSE(seen->isVisible());
        if (opening == 1)
            first = seen;
        EXPECT_EQ(seen, first);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindowOfTheMenu, FirstOpeningTest,
    ::testing::Values(
        OpenedWindow{"Records", &TForm1::S1Click,
                     [](AppWindows &w) -> QWidget * { return w.Form3.built(); }},
        OpenedWindow{"StartSettings", &TForm1::T1Click,
                     [](AppWindows &w) -> QWidget * { return w.BtnBottomDlg.built(); }},
        OpenedWindow{"PieceSet", &TForm1::B1Click,
                     [](AppWindows &w) -> QWidget * { return w.Form2.built(); }},
        OpenedWindow{"Help", &TForm1::C1Click,
                     [](AppWindows &w) -> QWidget * { return w.Form4.built(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The exchanges load a window built on first use from the play state, whatever it holds, and
// every way of closing but OK gives that state back, at the first opening as at later ones.
TEST_F(MenuTest, StartSettingsExchangeWithAWindowBuiltOnFirstUse)
{
    startUp();
    // Two different values, so that rows and level exchanged by mistake would read "4 4 5 5"
    // instead of "5 5 4 4".
    game().StartRows = 5;
    game().StartLevel = 4;
    QString shown;
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *dialog = qobject_cast<TBtnBottomDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = QStringLiteral("%1 %2 %3 %4").arg(dialog->ScrollBar1->value()).arg(dialog->Label3->text())
                    .arg(dialog->ScrollBar2->value()).arg(dialog->Label4->text());
        dialog->ScrollBar1->setValue(12);
        dialog->ScrollBar2->setValue(9);
        dialog->CancelBtn->click();
    });
    form().T1Click();
    EXPECT_EQ(shown, QStringLiteral("5 5 4 4"));
    EXPECT_EQ(game().StartRows, 5);
    EXPECT_EQ(game().StartLevel, 4);

    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *dialog = static_cast<TBtnBottomDlg *>(modal);
        // Only the rows are moved this time. The level of 4 after OK shows that the bar was loaded
        // afresh and did not keep the 9 set before Cancel.
        dialog->ScrollBar1->setValue(12);
        dialog->OKBtn->click();
    });
    form().T1Click();
    EXPECT_EQ(game().StartRows, 12);
    EXPECT_EQ(game().StartLevel, 4);
}

TEST_F(MenuTest, PieceSetExchangeWithAWindowBuiltOnFirstUse)
{
    startUp();
    // The fourteen-shape set, chosen as an earlier program run could not have left it: the
    // dialog is built showing the seven and must be loaded from the play state.
    const std::string fourteen = "########.######..........";
    // Exactly one entry of ChosenSet is 1: index 1 goes with RadioButton1, index 2 with
    // RadioButton2.
    game().ChosenSet = {};
    game().ChosenSet[2] = 1;
    for (int n = 1; n <= kTypeCount; ++n)
        game().ChosenTypes[n] = fourteen[n - 1] == '#' ? 1 : 0;
    // Writes the boxes in the same form as the string above, where type n stands at character n -
    // 1.
    const auto ticks = [](const TForm2 &dialog) {
        std::string text;
        for (int n = 1; n <= kTypeCount; ++n)
            text += dialog.CheckBoxes[n]->isChecked() ? '#' : '.';
        return text;
    };
    std::string shown;
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *dialog = qobject_cast<TForm2 *>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = ticks(*dialog) + (dialog->RadioButton2->isChecked() ? " fourteen" : " other");
        // Box 20 is off in this set, so the click is a real change that closing with BitBtn2 must
        // undo in the dialog as well as in the play state.
        dialog->CheckBoxes[20]->click();
        dialog->BitBtn2->click();
    });
    form().B1Click();
    EXPECT_EQ(shown, fourteen + " fourteen");
    TForm2 *dialog = windows().Form2.built();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(game().CheckBoxListPending, 0);
    // The form keeps pointers to the dialog's own boxes, which can be compared only once the
    // dialog exists.
    for (int n = 1; n <= kTypeCount; ++n)
        EXPECT_EQ(form().PieceSetBoxes[n], dialog->CheckBoxes[n]) << "box " << n;
    EXPECT_EQ(ticks(*dialog), fourteen);
    EXPECT_EQ(game().ChosenSet[2], 1);
    // Type 9 is the gap in the string and 15 its last mark, so these two tell the fourteen from a
    // plain run of types.
    EXPECT_EQ(game().PieceTypeEnabled[9], 0);
    EXPECT_EQ(game().PieceTypeEnabled[15], 1);

    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *again = static_cast<TForm2 *>(modal);
        again->RadioButton1->click();
        again->BitBtn1->click();
    });
    form().B1Click();
    EXPECT_EQ(game().ChosenSet[1], 1);
    // Type 8 belongs to the fourteen but not to the seven, so it shows that the old set was
    // switched off.
    EXPECT_EQ(game().PieceTypeEnabled[8], 0);
    EXPECT_EQ(game().PieceTypeEnabled[7], 1);
}

// Chooses colour in the colour chooser, or picks it and cancels.
void answerColour(QObject *context, const QColor &colour, bool confirm)
{
    // Captured by value: the answer runs when the chooser opens, after this function has returned
    // and its parameters are gone.
    AnswerModals(context, 1, [colour, confirm](QWidget *modal) {
        auto *chooser = qobject_cast<QColorDialog *>(modal);
        ASSERT_NE(chooser, nullptr);
        // Set before cancelling too, so that a colour taken over despite the cancel would show.
        chooser->setCurrentColor(colour);
        if (confirm)
            chooser->accept();
        else
            chooser->reject();
    });
}

TEST_F(MenuTest, BlockColourGoesToAllCellsAndSurvivesNewGames)
{
    startUp();
    // Board coordinates run two ahead of the well's cells: (5, 5) here is the well cell (3, 3)
    // checked below.
    game().Board.at(5, 5) = 1;
    form().ShowBoard();
    const QColor blue(kClBlue);
    answerColour(&form(), blue, true);
    form().C2Click();
    // Hidden cells are checked too, as they must already have the colour when a piece later makes
    // them visible.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 12; ++c)
            EXPECT_EQ(form().Cells->wellCellColour(r, c), blue);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(form().Cells->previewCellColour(r, c), blue);
    EXPECT_TRUE(form().Cells->wellCellVisible(3, 3)); // visibility untouched

    answerColour(&form(), QColor(kClRed), false);
    form().C2Click();
    EXPECT_EQ(form().Cells->wellCellColour(25, 12), blue);
    EXPECT_EQ(form().Cells->previewCellColour(1, 1), blue);

    // The first call starts a game, the second drops one that is running; the colour must outlast
    // both.
    form().N1Click();
    form().N1Click();
    EXPECT_EQ(form().Cells->wellCellColour(1, 1), blue);
    // Looks at the painted pixels, since the stored colour alone doesn't prove that the drawing
    // uses it.
    const QImage image = form().centralWidget()->grab().toImage();
    const QRect preview = CellBoard::previewCellRect(2, 2);
    EXPECT_EQ(image.pixelColor(preview.center()), blue);
}

TEST_F(MenuTest, BackgroundColourChangesOnlyTheWellBackground)
{
    startUp();
    answerColour(&form(), QColor(kClGreen), true);
    form().A2Click();
    EXPECT_EQ(form().Shape1->brushColour(), QColor(kClGreen));
    EXPECT_EQ(form().Cells->wellCellColour(1, 1), QColor(kClYellow));
    answerColour(&form(), QColor(kClRed), false);
    form().A2Click();
    EXPECT_EQ(form().Shape1->brushColour(), QColor(kClGreen));
    form().N1Click();
    EXPECT_EQ(form().Shape1->brushColour(), QColor(kClGreen));
}

TEST_F(MenuTest, NewGameDropsTheGameAndStartsAnother)
{
    startGame();
    // A score no new game starts with, so that the 0 below can only come from the reset.
    game().Score = 999;
    form().SpeedButton1Click(); // paused
    game().StartRows = 20;
    form().N1Click();
    EXPECT_EQ(game().Score, 0);
    EXPECT_EQ(game().Paused, 0);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
    EXPECT_TRUE(form().Timer1->isEnabled());
    EXPECT_FALSE(form().Timer2->isEnabled());
    // Either of two neighbours in the bottom row will do, so the check doesn't hang on which of
    // them the starting rows fill.
    EXPECT_TRUE(form().Cells->wellCellVisible(25, 1) || form().Cells->wellCellVisible(25, 2));
}

TEST_F(MenuTest, ExitClosesThePlayWindowAndStopsPlay)
{
    startGame();
    // The spy counts only what is emitted after it is made, so it comes before the exit; a count
    // of 1 also rules out a second signal from the same closing.
    QSignalSpy closed(&form(), &TForm1::closed);
    form().X1Click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(form().Timer1->isEnabled());
    EXPECT_FALSE(form().Timer2->isEnabled());
}

} // namespace
} // namespace tumblo::test
