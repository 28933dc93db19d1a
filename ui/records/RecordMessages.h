// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes of record keeping.
#pragma once

#include "RecordLock.h"

#include <QString>

class QWidget;

namespace tumblo {

// Title "警告", information icon, one OK button, modal to the whole application.
void ShowWarning(QWidget *parent, const QString &text);

// Question-mark icon, Yes and No with Yes the default; true only for Yes.
bool AskYesNo(QWidget *parent, const QString &title, const QString &text);

// Waits for another copy of the game to give the record lock back. A lock kept for a moment is
// waited for unseen; a longer wait shows "请稍候", modal to the whole application, which closes
// by itself once the lock is free or after kRecordLockWaitMilliseconds.
RecordLockWait WaitInWindow(QWidget *parent);

enum class RecordAction { Store, Delete };
// The warning for a change that wrote nothing: the lock's own when the lock was why, otherwise
// the disk's.
QString ChangeFailedText(RecordAction action, LockState lock, const QString &lockFile);

} // namespace tumblo
