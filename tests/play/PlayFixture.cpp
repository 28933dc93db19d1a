// The play window fixture and the modal answering helper.
#include "PlayFixture.h"

#include "RecordFileTesting.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace tumblo::test {

double ScriptedRandom::Next()
{
    const double value = values[m_next];
    if (m_next + 1 < values.size())
        ++m_next;
    return value;
}

void AnswerModals(QObject *context, int count, std::function<void(QWidget *)> act, int attempts)
{
    if (count <= 0 || attempts <= 0)
        return;
    // Polls until a modal window is up; acting on it closes it, and the next poll waits for the next.
    QTimer::singleShot(5, context, [context, count, act, attempts] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            AnswerModals(context, count, act, attempts - 1);
            return;
        }
        act(modal);
        AnswerModals(context, count - 1, act);
    });
}

void AcceptModals(QObject *context, int count)
{
    AnswerModals(context, count, [](QWidget *modal) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->accept();
        else
            modal->close();
    });
}

void PlayTest::SetUp()
{
    ASSERT_TRUE(recordDir.isValid());
    SetRecordDirectoryForTesting(recordDir.path());
    m_windows = std::make_unique<AppWindows>(&random);
}

void PlayTest::TearDown()
{
    m_windows.reset();
    SetRecordDirectoryForTesting(QString());
}

void PlayTest::startGame()
{
    startUp();
    form().SpeedButton1Click();
    for (int i = 0; i < 14; ++i)
        form().Timer4Timer();
}

void PlayTest::pressKey(std::uint16_t key) { form().FormOnKeyDown(key); }

void PlayTest::releaseKey(std::uint16_t key) { form().FormOnKeyUp(key); }

} // namespace tumblo::test
