// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, storing and deleting the records; each change is one read-decide-write under the lock.
#include "RecordStore.h"

#include "Gbk.h"
#include "RecordFile.h"
#include "RecordInPlace.h"
#include "RecordLock.h"
#include "RecordNumber.h"

namespace tumblo {

namespace {

// The second half of the loading order: write, a second time if the first write fails, and after
// a good write read the file back.
template <typename Write>
LoadedRecords writeThenRead(const Write &write, const RecordPlace &place)
{
    LoadedRecords loaded;
    if (!write() && !write())
        loaded.outcome = LoadOutcome::Failed;
    else if (!ReadRecordFileAt(place, loaded.texts, &loaded.lines))
        loaded.outcome = LoadOutcome::WrittenUnread;
    return loaded;
}

bool readableName(const QByteArray &name)
{
    return !FromGbk(name).contains(QChar::ReplacementCharacter);
}

// The file as it is now, unless that read falls short of the earlier one (see StoreBeatenRecords).
bool readAgain(const RecordPlace &place, const RecordTexts &before, int beforeLines, RecordTexts &now)
{
    int lines = 0;
    if (!ReadRecordFileAt(place, now, &lines) || lines < beforeLines)
        return false;
    return (readableName(now.BestLinesName) || !readableName(before.BestLinesName))
        && (readableName(now.BestScoreName) || !readableName(before.BestScoreName));
}

} // namespace

LoadedRecords LoadRecords()
{
    const RecordPlace place = CurrentRecordPlace(PlaceFor::Reading);
    // A write in place that was killed half done is undone before the records are read; under
    // the lock, taken only if it is free at once.
    if (HasInterruptedWrite(place.file))
        (void)RecordLock(CurrentRecordPlace(PlaceFor::Writing), [](const std::function<bool()> &) { return false; });
    LoadedRecords loaded;
    if (ReadRecordFileAt(place, loaded.texts, &loaded.lines))
        return loaded;
    return writeThenRead([] { return ResetRecordFile(); }, place);
}

Beaten RecordsBeaten(const RecordTexts &held, std::int32_t Lines, std::int32_t Score)
{
    return {ParseRecordNumber(held.BestLines) < Lines, ParseRecordNumber(held.BestScore) < Score};
}

RecordChange StoreBeatenRecords(const LoadedRecords &before, Beaten beaten, std::int32_t Lines,
                                std::int32_t Score, const QByteArray &name, const RecordLockWait &wait)
{
    const RecordPlace place = CurrentRecordPlace(PlaceFor::Writing);
    const RecordLock lock(place, wait);
    if (!lock.mayWrite())
        return RecordChange{false, lock.state(), lock.lockFileName()};
    RecordTexts texts;
    if (!readAgain(place, before.texts, before.lines, texts))
        texts = before.texts;
    const Beaten still = RecordsBeaten(texts, Lines, Score);
    beaten = {beaten.lines && still.lines, beaten.score && still.score};
    if (!beaten.any())
        return RecordChange{true, LockState::Held, {}};
    if (beaten.lines) {
        texts.BestLines = RecordNumberText(Lines);
        texts.BestLinesName = name;
    }
    if (beaten.score) {
        texts.BestScore = RecordNumberText(Score);
        texts.BestScoreName = name;
    }
    return RecordChange{WriteRecordFileAt(place, texts), LockState::Held, {}};
}

LoadedRecords DeleteShownRecords(const std::optional<RecordTexts> &shown, int shownLines,
                                 const RecordLockWait &wait)
{
    const RecordPlace place = CurrentRecordPlace(PlaceFor::Writing);
    const RecordLock lock(place, wait);
    if (!lock.mayWrite()) {
        LoadedRecords failed;
        failed.outcome = LoadOutcome::Failed;
        failed.lock = lock.state();
        failed.lockFile = lock.lockFileName();
        return failed;
    }
    RecordTexts texts = ResetRecordTexts();
    if (RecordTexts now; shown && readAgain(place, *shown, shownLines, now)) {
        if (now.BestLines != shown->BestLines || now.BestLinesName != shown->BestLinesName) {
            texts.BestLines = now.BestLines;
            texts.BestLinesName = now.BestLinesName;
        }
        if (now.BestScore != shown->BestScore || now.BestScoreName != shown->BestScoreName) {
            texts.BestScore = now.BestScore;
            texts.BestScoreName = now.BestScoreName;
        }
    }
    return writeThenRead([&] { return WriteRecordFileAt(place, texts); }, place);
}

} // namespace tumblo
