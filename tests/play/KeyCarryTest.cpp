// SPDX-License-Identifier: GPL-3.0-or-later
// Keys carried into the program's windows: held keys, the quiet start of the windows that end a
// game, and the delete question still answered by fresh keys.
#include "PlayFixture.h"

#include "GlyphButton.h"
#include "KeyCarryGuard.h"
#include "RecordFile.h"
#include "TForm3.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

namespace tumblo::test {
namespace {

// A key event as the window system would deliver it; timestamp 0 pairs with nothing.
void sendKey(QWidget *to, QEvent::Type type, int key, quint64 timestamp, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(to, &event);
}

QWidget *focusOf(QWidget *window) { return window->focusWidget() ? window->focusWidget() : window; }

class KeyCarryTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ASSERT_TRUE(WriteRecordFile({"50", "Ann", "99999", "Ann"}));
    }

    QByteArray bestLines()
    {
        RecordTexts texts;
        ReadRecordFile(texts);
        return texts.BestLines;
    }
};

TEST_F(KeyCarryTest, AKeyDownWhenAWindowOpensActsThereOnlyAfterANewPress)
{
    startUp();
    sendKey(&form(), QEvent::KeyPress, Qt::Key_Down, 100);
    bool checked = false;
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *records = qobject_cast<TForm3 *>(modal);
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->focusWidget(), records->BitBtn1);
        // Its repeats: flagged, and X's release+press pairs with one timestamp.
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Down, 130, true);
        // Checked after each: two moves would bring the focus back round the two buttons.
        EXPECT_EQ(records->focusWidget(), records->BitBtn1);
        sendKey(focusOf(records), QEvent::KeyRelease, Qt::Key_Down, 160);
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Down, 160);
        sendKey(focusOf(records), QEvent::KeyRelease, Qt::Key_Down, 190); // let go
        EXPECT_EQ(records->focusWidget(), records->BitBtn1);
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Down, 400); // a new press acts
        EXPECT_EQ(records->focusWidget(), records->BitBtn2);
        sendKey(focusOf(records), QEvent::KeyRelease, Qt::Key_Down, 450);
        checked = true;
        records->close();
    });
    form().S1Click();
    EXPECT_TRUE(checked);
}

TEST_F(KeyCarryTest, AReleaseJustBeforeAWindowOpensMayStillBeHalfOfARepeat)
{
    startUp();
    sendKey(&form(), QEvent::KeyPress, Qt::Key_Down, 100);
    sendKey(&form(), QEvent::KeyRelease, Qt::Key_Down, 130); // its press comes after the window
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *records = qobject_cast<TForm3 *>(modal);
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Down, 130);
        EXPECT_EQ(records->focusWidget(), records->BitBtn1);
        records->close();
    });
    form().S1Click();
}

TEST_F(KeyCarryTest, WindowsThatEndAGameIgnoreKeyPressesForTheirFirstMoments)
{
    startGame();
    bool checked = false;
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *records = qobject_cast<TForm3 *>(modal);
        ASSERT_NE(records, nullptr);
        // Nothing was down: fresh presses, and still nothing happens at first.
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Tab, 10);
        sendKey(focusOf(records), QEvent::KeyRelease, Qt::Key_Tab, 20);
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Return, 30);
        sendKey(focusOf(records), QEvent::KeyRelease, Qt::Key_Return, 40);
        EXPECT_TRUE(records->isVisible());
        EXPECT_EQ(records->focusWidget(), records->BitBtn1);
        QTest::qWait(KeyCarryGuard::kQuietMs + 50);
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Return, 500);
        checked = !records->isVisible();
        sendKey(&form(), QEvent::KeyRelease, Qt::Key_Return, 510);
        records->close();
    });
    form().EndGame();
    EXPECT_TRUE(checked) << "Enter after the quiet start closes the records";
    EXPECT_EQ(bestLines(), "50");
}

TEST_F(KeyCarryTest, MouseClicksAreTakenAtOnce)
{
    startGame();
    bool closed = false;
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *records = qobject_cast<TForm3 *>(modal);
        QTest::mouseClick(records->BitBtn1, Qt::LeftButton);
        closed = !records->isVisible();
        records->close();
    });
    form().EndGame();
    EXPECT_TRUE(closed);
}

TEST_F(KeyCarryTest, AFreshTabThenEnterOnDeleteStillAsksAndYesStillDeletes)
{
    startGame();
    QString question;
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        auto *records = qobject_cast<TForm3 *>(modal);
        QTest::qWait(KeyCarryGuard::kQuietMs + 50);
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Tab, 1000);
        sendKey(focusOf(records), QEvent::KeyRelease, Qt::Key_Tab, 1010);
        ASSERT_EQ(records->focusWidget(), records->BitBtn2);
        // The question opens on Enter's press, with Enter still down: only a new press answers.
        AnswerModals(&form(), 1, [&](QWidget *box) {
            auto *ask = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(ask, nullptr);
            question = ask->text();
            EXPECT_EQ(ask->defaultButton(), ask->button(QMessageBox::Yes));
            sendKey(focusOf(ask), QEvent::KeyRelease, Qt::Key_Return, 1110);
            EXPECT_TRUE(ask->isVisible());
            sendKey(focusOf(ask), QEvent::KeyPress, Qt::Key_Return, 1300);
            sendKey(focusOf(records), QEvent::KeyRelease, Qt::Key_Return, 1350);
            if (ask->isVisible())
                ask->reject();
        });
        sendKey(focusOf(records), QEvent::KeyPress, Qt::Key_Return, 1100);
        records->close();
    });
    form().EndGame();
    EXPECT_EQ(question, QStringLiteral("真的想要删除最高纪录?"));
    EXPECT_EQ(bestLines(), "0");
}

} // namespace
} // namespace tumblo::test
