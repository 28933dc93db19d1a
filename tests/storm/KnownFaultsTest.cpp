// SPDX-License-Identifier: GPL-3.0-or-later
// Faults the storm once found in the play window, kept as fixed scenarios.
#include "HelpWindow.h"
#include "ModalWatch.h"
#include "PlayFixture.h"
#include "PlayInput.h"
#include "TForm1.h"
#include "TForm3.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tumblo::storm {
namespace {

class HeldBackReleaseTest : public test::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        startGame();
    }

    // P pressed and released through the window system: the release is held back for a moment.
    void tapP()
    {
        QTest::keyPress(form().windowHandle(), Qt::Key_P);
        QTest::keyRelease(form().windowHandle(), Qt::Key_P);
    }

    // Closes the modal windows as they open; the last closing comes in one batch of events with
    // the tick that takes the held-back release (the window is hidden, exec() has not returned).
    void closeModalsThenFlush(int count)
    {
        auto left = std::make_shared<int>(count);
        test::AnswerModals(&form(), count, [this, left](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            if (--*left == 0)
                form().input().flushRelease();
        });
    }
};

// Taken inside the help command's frame, the release would pause the game and the frame would then
// switch Timer1 back on: a paused game that keeps falling. It must wait until the frame is done.
TEST_F(HeldBackReleaseTest, ReleaseTakenAsAFramedWindowClosesIsNotUndoneByTheFrame)
{
    tapP();
    closeModalsThenFlush(1);
    form().C1Click();
    EXPECT_EQ(int(form().game.Paused), 0) << "the release waits for the frame";
    form().input().flushRelease();
    EXPECT_EQ(int(form().game.Paused), 1);
    EXPECT_EQ(form().SpeedButton1->text().toStdString(), "继续");
    EXPECT_FALSE(form().Timer1->isEnabled()) << "a paused game keeps falling";
}

// At the end of a game the release continues the ended game while the records dialog closes:
// the game is over, but Paused is 0 and the button reads "暂停".
TEST_F(HeldBackReleaseTest, ReleaseTakenAsTheRecordsDialogClosesLeavesTheGameOver)
{
    Game &g = form().game;
    // A full well but for the last column: the next piece cannot enter.
    for (int r = 4; r <= 27; ++r)
        for (int c = 3; c <= 13; ++c)
            g.SettledBoard.at(r, c) = 1;
    g.Board = g.SettledBoard;
    form().Timer1Timer(); // the first piece locks where it is
    tapP();
    closeModalsThenFlush(2); // the name input, then the records dialog
    form().Timer1Timer(); // the next piece is blocked: the game ends
    EXPECT_EQ(int(g.GameOver), 1);
    EXPECT_EQ(int(g.Paused), 1);
    EXPECT_EQ(form().SpeedButton1->text().toStdString(), "开始");
    EXPECT_EQ(form().Label11->text().toStdString(), "游戏结束");
}

} // namespace
} // namespace tumblo::storm
