// Loading, storing and deleting the records; each change is one read-decide-write under the lock.
#include "RecordStore.h"

#include "RecordFile.h"
#include "RecordLock.h"
#include "RecordNumber.h"

namespace tumblo {

namespace {

// The second half of the loading order: write, a second time if the first write fails, and after
// a good write read the file back.
template <typename Write>
LoadedRecords writeThenRead(const Write &write)
{
    LoadedRecords loaded{LoadOutcome::Read, {}};
    if (!write() && !write())
        loaded.outcome = LoadOutcome::Failed;
    else if (!ReadRecordFile(loaded.texts))
        loaded.outcome = LoadOutcome::WrittenUnread;
    return loaded;
}

} // namespace

LoadedRecords LoadRecords()
{
    LoadedRecords loaded{LoadOutcome::Read, {}};
    if (ReadRecordFile(loaded.texts))
        return loaded;
    return writeThenRead([] { return ResetRecordFile(); });
}

Beaten RecordsBeaten(const RecordTexts &held, std::int32_t Lines, std::int32_t Score)
{
    return {ParseRecordNumber(held.BestLines) < Lines, ParseRecordNumber(held.BestScore) < Score};
}

bool StoreBeatenRecords(const RecordTexts &readBefore, Beaten beaten, std::int32_t Lines,
                        std::int32_t Score, const QByteArray &name)
{
    const RecordLock lock;
    if (!lock.mayWrite())
        return false;
    RecordTexts texts;
    if (!ReadRecordFile(texts))
        texts = readBefore;
    const Beaten still = RecordsBeaten(texts, Lines, Score);
    beaten = {beaten.lines && still.lines, beaten.score && still.score};
    if (!beaten.any())
        return true;
    if (beaten.lines) {
        texts.BestLines = RecordNumberText(Lines);
        texts.BestLinesName = name;
    }
    if (beaten.score) {
        texts.BestScore = RecordNumberText(Score);
        texts.BestScoreName = name;
    }
    return WriteRecordFile(texts);
}

LoadedRecords DeleteShownRecords(const std::optional<RecordTexts> &shown)
{
    const RecordLock lock;
    if (!lock.mayWrite())
        return {LoadOutcome::Failed, {}};
    RecordTexts texts = ResetRecordTexts();
    if (RecordTexts now; shown && ReadRecordFile(now)) {
        if (now.BestLines != shown->BestLines || now.BestLinesName != shown->BestLinesName) {
            texts.BestLines = now.BestLines;
            texts.BestLinesName = now.BestLinesName;
        }
        if (now.BestScore != shown->BestScore || now.BestScoreName != shown->BestScoreName) {
            texts.BestScore = now.BestScore;
            texts.BestScoreName = now.BestScoreName;
        }
    }
    return writeThenRead([&texts] { return WriteRecordFile(texts); });
}

} // namespace tumblo
