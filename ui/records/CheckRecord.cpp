// SPDX-License-Identifier: GPL-3.0-or-later
// The record check: decides whether a record was beaten and stores the new holder.
#include "CheckRecord.h"

#include "Game.h"
#include "RecordMessages.h"
#include "RecordName.h"
#include "RecordStore.h"
#include "TForm3.h"

namespace tumblo {

void CheckRecord(const QString &pieceSetName, std::int32_t Lines, std::int32_t Score, TForm3 &Form3)
{
    QWidget *window = Form3.parentWidget();
    const LoadedRecords loaded = LoadRecords();
    if (loaded.outcome == LoadOutcome::Failed) {
        ShowWarning(window, QStringLiteral("读写文件失败,请检查磁盘"));
        return;
    }
    if (loaded.outcome == LoadOutcome::WrittenUnread)
        return;

    const RecordTexts &held = loaded.texts;
    const Beaten beaten = RecordsBeaten(held, Lines, Score);
    if (beaten.any() && pieceSetName != QString::fromUtf8(kSetCustom)) {
        // Both beaten: the rows record's holder is proposed, and the one name serves both.
        const QByteArray name = AskRecordName(beaten.lines ? held.BestLinesName : held.BestScoreName, window);
        // Another copy of the game may have changed the file while the name box was open.
        const RecordChange change = StoreBeatenRecords(loaded, beaten, Lines, Score, name, WaitInWindow(window));
        if (!change.written)
            ShowWarning(window, ChangeFailedText(RecordAction::Store, change.lock, change.lockFile));
    }
    Form3.exec();
}

} // namespace tumblo
