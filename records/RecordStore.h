// SPDX-License-Identifier: GPL-3.0-or-later
// What the game does with the record file: load the records, store beaten ones, delete them.
// The two changes read the file again under the record lock, so that copies of the game sharing
// the file lose nothing that another copy stored meanwhile.
#pragma once

#include "RecordLock.h"
#include "RecordParse.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace tumblo {

enum class LoadOutcome {
    Read,          // the file was read
    WrittenUnread, // it was written (reset or delete), and cannot be read back
    Failed         // it could be neither read nor written
};

struct LoadedRecords {
    LoadOutcome outcome = LoadOutcome::Read;
    RecordTexts texts; // as read; empty texts unless the outcome is Read
    int lines = 0;     // complete lines read
    // Why a change wrote nothing, when it was the lock: Held otherwise.
    LockState lock = LockState::Held;
    QString lockFile;
};

// Read; if that fails, reset, and reset again if the first reset fails; after a good reset,
// read again. The order every caller that needs the records follows.
LoadedRecords LoadRecords();

// Which records a game's rows and score beat: strictly, as signed 32-bit numbers.
struct Beaten {
    bool lines = false;
    bool score = false;
    bool any() const { return lines || score; }
};
Beaten RecordsBeaten(const RecordTexts &held, std::int32_t Lines, std::int32_t Score);

// What a change made of the file.
struct RecordChange {
    bool written = false;
    LockState lock = LockState::Held; // Busy or Unusable: nothing was written for that reason
    QString lockFile;
};

// Reads the file again and stores Lines and Score under the name where they were beaten and
// still beat what the file then holds; every other line stays as found, and nothing is written
// when nothing is left to store. The records as loaded stand in for the file when it cannot be
// read now, when it holds fewer lines than then, or when a holder's name that was readable then
// no longer is (a file caught half-written by another program). written is true also when
// nothing was left to store.
RecordChange StoreBeatenRecords(const LoadedRecords &before, Beaten beaten, std::int32_t Lines,
                                std::int32_t Score, const QByteArray &name,
                                const RecordLockWait &wait = WaitForRecordLockBlocking);

// Reads the file again and puts back to "0" and "佚名" each record it still holds as shown, so a
// record another copy stored since is kept; with nothing shown, both. Writes a second time if the
// first write fails, then reads the file back as LoadRecords does after a reset. Failed when the
// lock stayed with another copy or could not be taken (see lock), or both writes failed: nothing
// was written. shownLines: the complete lines of the read that gave the shown texts.
LoadedRecords DeleteShownRecords(const std::optional<RecordTexts> &shown, int shownLines = 0,
                                 const RecordLockWait &wait = WaitForRecordLockBlocking);

} // namespace tumblo
