// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a game: the game-over state, the ticks that follow it, and one record check per game.
#include "PlayFixture.h"

#include "KeyCodes.h"
#include "TForm3.h"

#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

namespace tumblo::test {
namespace {

class EndGameTest : public PlayTest {
protected:
    // Answers the name box with name and closes the records dialog, counting what opened (a
    // window too many included).
    void answerRecordCheck(const QString &name)
    {
        AnswerModalsUpTo(&form(), 4, [this, name](QWidget *modal) {
            ++modalsSeen;
            if (auto *box = qobject_cast<QInputDialog *>(modal)) {
                proposed = box->textValue();
                box->setTextValue(name);
                box->accept();
            } else {
                recordsShown += modal == windows().Form3.get() ? 1 : 0;
                modal->close();
            }
        });
    }

    QByteArray recordFile()
    {
        QFile file(recordDir.filePath(QStringLiteral("RANKS.INI")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int modalsSeen = 0;
    int recordsShown = 0;
    QString proposed;
};

TEST_F(EndGameTest, GameOverStateAndOneRecordCheckPerGame)
{
    startGame();
    blockTheWell();
    pressKey(kVkDown);
    game().CwHeld = 1;
    game().PauseKeyHeld = 1;
    answerRecordCheck(QStringLiteral("Ann"));
    for (int tick = 0; tick < 6 && game().GameOver == 0; ++tick)
        form().Timer1Timer();
    ASSERT_EQ(game().GameOver, 1);
    EXPECT_EQ(game().Score, 30);
    EXPECT_EQ(modalsSeen, 2);
    EXPECT_EQ(recordsShown, 1);
    EXPECT_EQ(proposed, QStringLiteral("佚名"));
    EXPECT_TRUE(recordFile().contains("Ann")) << recordFile().constData();

    EXPECT_EQ(game().Paused, 1);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("开始"));
    EXPECT_EQ(form().Label11->text(), QStringLiteral("游戏结束"));
    EXPECT_EQ(game().DownHeld + game().CwHeld, 0);
    EXPECT_EQ(game().PauseKeyHeld, 1) << "P's release is still to come";
    EXPECT_FALSE(form().Timer2->isEnabled());
    // Timer1 rests: a further tick would only end the game again, without a second check.
    EXPECT_FALSE(form().Timer1->isEnabled());
    form().Timer1Timer();
    EXPECT_FALSE(form().Timer1->isEnabled());
    EXPECT_EQ(modalsSeen, 2);
    EXPECT_EQ(form().Label11->text(), QStringLiteral("游戏结束"));
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("开始"));

    // Keys held at the end count as released: in the next game they act at once.
    form().SpeedButton1Click();
    EXPECT_EQ(game().GameOver, 0);
    EXPECT_EQ(form().Label11->text(), QStringLiteral("任天堂型"));
    pressKey(kVkDown);
    EXPECT_EQ(form().Timer1->interval(), 30);
}

TEST_F(EndGameTest, TheCheckGetsTheSetNameTheGameWasPlayedWith)
{
    game().ChosenSet[1] = 0;
    game().ChosenSet[3] = 1;
    startGame();
    EXPECT_EQ(form().Label11->text(), QStringLiteral("自定义型"));
    blockTheWell();
    answerRecordCheck(QStringLiteral("Bob"));
    for (int tick = 0; tick < 6 && game().GameOver == 0; ++tick)
        form().Timer1Timer();
    ASSERT_EQ(game().GameOver, 1);
    EXPECT_EQ(game().Score, 30);
    // A custom-set game asks nothing and stores nothing, but still shows the records.
    EXPECT_EQ(modalsSeen, 1);
    EXPECT_EQ(recordsShown, 1);
    EXPECT_FALSE(recordFile().contains("Bob"));
}

} // namespace
} // namespace tumblo::test
