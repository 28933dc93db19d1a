// What the game does with the record file: load the records, store beaten ones, delete them.
// The two changes read the file again under the record lock, so that copies of the game sharing
// the file lose nothing that another copy stored meanwhile.
#pragma once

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
    LoadOutcome outcome;
    RecordTexts texts; // as read; empty texts unless the outcome is Read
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

// Reads the file again and stores Lines and Score under the name where they were beaten and
// still beat what the file then holds; every other line stays as found, and nothing is written
// when nothing is left to store. readBefore stands in for the file if it cannot be read now.
// False when the lock stayed with another copy or the write failed: nothing was written.
bool StoreBeatenRecords(const RecordTexts &readBefore, Beaten beaten, std::int32_t Lines,
                        std::int32_t Score, const QByteArray &name);

// Reads the file again and puts back to "0" and "佚名" each record it still holds as shown, so a
// record another copy stored since is kept; with nothing shown, both. Writes a second time if the
// first write fails, then reads the file back as LoadRecords does after a reset. Failed when the
// lock stayed with another copy or both writes failed: nothing was written.
LoadedRecords DeleteShownRecords(const std::optional<RecordTexts> &shown);

} // namespace tumblo
