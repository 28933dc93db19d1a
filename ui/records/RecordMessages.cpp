// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes shared by the records dialog and the record check.
#include "RecordMessages.h"

#include "DialogFrame.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace tumblo {

namespace {

constexpr int kPollMilliseconds = 100;

} // namespace

void ShowWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("警告"), text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    FixDialogFrame(box);
    box.exec();
}

bool AskYesNo(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowModality(Qt::ApplicationModal);
    FixDialogFrame(box);
    return box.exec() == QMessageBox::Yes;
}

RecordLockWait WaitInWindow(QWidget *parent)
{
    return [parent](const std::function<bool()> &settled) {
        // Another copy's change takes milliseconds: a window flashing up for that would only
        // puzzle the player.
        for (int i = 0; i < 2; ++i) {
            QThread::msleep(30);
            if (settled())
                return true;
        }
        // The same modal frame as every other record message, so nothing of the game can run
        // meanwhile; its own timer tries the lock again. It has no button: it closes by itself.
        QMessageBox box(QMessageBox::Information, QStringLiteral("请稍候"),
                        QStringLiteral("另一个游戏正在保存纪录,请稍候"), QMessageBox::NoButton, parent);
        box.setStandardButtons(QMessageBox::NoButton);
        box.setWindowModality(Qt::ApplicationModal);
        FixDialogFrame(box);
        const QDeadlineTimer deadline(kRecordLockWaitMilliseconds);
        bool done = false;
        QTimer poll;
        poll.setInterval(kPollMilliseconds);
        QObject::connect(&poll, &QTimer::timeout, &box, [&] {
            done = settled();
            if (done || deadline.hasExpired()) {
                poll.stop();
                box.done(0);
            }
        });
        poll.start();
        box.exec();
        poll.stop();
        // A program told to end leaves its event loops at once: the lock is still waited for, so
        // the record being stored is not lost.
        while (!done && !deadline.hasExpired()) {
            QThread::msleep(kPollMilliseconds);
            done = settled();
        }
        return done;
    };
}

QString ChangeFailedText(RecordAction action, LockState lock, const QString &lockFile)
{
    switch (lock) {
    case LockState::Busy:
        return action == RecordAction::Store ? QStringLiteral("另一个游戏正在保存纪录,本次纪录未能保存")
                                             : QStringLiteral("另一个游戏正在保存纪录,纪录未能删除,请稍后再试");
    case LockState::Unusable:
        return QStringLiteral("纪录锁文件无法使用,请检查:\n") + QDir::toNativeSeparators(lockFile);
    case LockState::Held:
    case LockState::Unlocked:
        break;
    }
    return action == RecordAction::Store ? QStringLiteral("写文件失败,请检查磁盘")
                                         : QStringLiteral("初始化文件失败,请检查磁盘");
}

} // namespace tumblo
