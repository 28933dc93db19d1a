// The menu: captions, the modal frame around every window it opens, the two colours, new game and exit.
#include "PlayFixture.h"

#include "CellBoard.h"
#include "KeyCodes.h"
#include "PlayColours.h"
#include "Shapes.h"

#include <QTest>
#include <QApplication>
#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

namespace tumblo::test {
namespace {

using MenuTest = PlayTest;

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

struct FramedCommand {
    const char *name;
    void (TForm1::*handler)();
};

struct PlayState {
    const char *name;
    void (*enter)(TForm1 &);
};

class ModalFrameTest : public PlayTest,
                       public ::testing::WithParamInterface<std::tuple<FramedCommand, PlayState>> {};

TEST_P(ModalFrameTest, TimersAreStoppedWhileOpenAndPutBackAfter)
{
    startUp();
    const auto [command, state] = GetParam();
    state.enter(form());
    const bool timer1 = form().Timer1->isEnabled();
    const bool timer2 = form().Timer2->isEnabled();
    const QString caption = form().SpeedButton1->text();
    const Byte paused = game().Paused;
    bool stoppedWhileOpen = false;
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        stoppedWhileOpen = !form().Timer1->isEnabled() && !form().Timer2->isEnabled();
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
                                        std::uint16_t key = kVkLeft;
                                        form.FormOnKeyDown(key);
                                    }},
                          PlayState{"Paused",
                                    [](TForm1 &form) {
                                        form.SpeedButton1Click();
                                        form.SpeedButton1Click();
                                    }},
                          PlayState{"Ended",
                                    [](TForm1 &form) {
                                        form.SpeedButton1Click();
                                        AcceptModals(&form, 1); // the records
                                        form.EndGame();
                                        // As Timer1Timer does once StepDown returns.
                                        form.Timer1->setEnabled(true);
                                    }})),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// Chooses colour in the colour chooser, or picks it and cancels.
void answerColour(QObject *context, const QColor &colour, bool confirm)
{
    AnswerModals(context, 1, [colour, confirm](QWidget *modal) {
        auto *chooser = qobject_cast<QColorDialog *>(modal);
        ASSERT_NE(chooser, nullptr);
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
    game().Board.at(5, 5) = 1;
    form().ShowBoard();
    const QColor blue(kClBlue);
    answerColour(&form(), blue, true);
    form().C2Click();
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

    form().N1Click();
    form().N1Click();
    EXPECT_EQ(form().Cells->wellCellColour(1, 1), blue);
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
    game().Score = 999;
    form().SpeedButton1Click(); // paused
    game().StartRows = 20;
    form().N1Click();
    EXPECT_EQ(game().Score, 0);
    EXPECT_EQ(game().Paused, 0);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
    EXPECT_TRUE(form().Timer1->isEnabled());
    EXPECT_FALSE(form().Timer2->isEnabled());
    EXPECT_TRUE(form().Cells->wellCellVisible(25, 1) || form().Cells->wellCellVisible(25, 2));
}

TEST_F(MenuTest, ExitClosesThePlayWindowAndStopsPlay)
{
    startGame();
    QSignalSpy closed(&form(), &TForm1::closed);
    form().X1Click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(form().Timer1->isEnabled());
    EXPECT_FALSE(form().Timer2->isEnabled());
}

} // namespace
} // namespace tumblo::test
