// SPDX-License-Identifier: GPL-3.0-or-later
// Record file operations: each opens and closes the file within the call and keeps no state.
#include "RecordFile.h"

#include "RecordInPlace.h"
#include "RecordParse.h"
#include "RecordReplace.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tumblo {

namespace {

// Opened without blocking (a FIFO in the file's place would wait for a writer forever) and
// read only as far as the seventh line, and never past kMaxRecordFileBytes.
bool readRecordBytes(const QString &path, RecordTexts &texts, int *lines)
{
    // The path is one with its links resolved: a link found there now was put there since.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    RecordLineParser parser;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (qint64 total = 0; ok && !parser.done() && total < kMaxRecordFileBytes;) {
        const ssize_t got = ::read(fd, chunk.data(), std::min<qint64>(chunk.size(), kMaxRecordFileBytes - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        parser.feed(chunk.constData(), got);
        total += got;
    }
    ::close(fd);
    if (!ok)
        return false;
    texts = parser.texts();
    if (lines)
        *lines = parser.completeLines();
    return true;
}

bool writeRecordBytes(const RecordPlace &place, const QByteArray &bytes)
{
    if (place.file.isEmpty() || !place.write)
        return false;
    if (*place.write == RecordWrite::InPlace)
        return WriteRecordFileInPlace(place.file, bytes, place.folder);
    // A file of another owner, or of a group the player cannot give, is written where it is, so
    // that it stays theirs.
    switch (ReplaceRecordFile(place.file, bytes, place.folder)) {
    case ReplaceOutcome::Replaced: return true;
    case ReplaceOutcome::OwnerNotKept: return WriteRecordFileInPlace(place.file, bytes, place.folder);
    case ReplaceOutcome::Failed: break;
    }
    return false;
}

// Where the file can be written, its folder as it is now, so that the write goes into that folder
// and no other.
RecordPlace judgedFolder(RecordPlace place)
{
    if (!place.write)
        return place;
    if (const auto folder = RecordFolderIdOf(QFileInfo(place.file).path()))
        place.folder = *folder;
    else
        place.write.reset();
    return place;
}

} // namespace

RecordPlace CurrentRecordPlace(PlaceFor use)
{
    RecordPlace place;
    place.starting = ResolveRecordLinks(ProgramRecordFileName());
    place.write = RecordWriteAt(place.starting);
    if (place.write) {
        place.file = place.starting;
        return judgedFolder(place);
    }
    const QString user = UserRecordFileName();
    if (user.isEmpty())
        return place;
    place.file = ResolveRecordLinks(user);
    // The player's data folder may not exist before the first write there.
    if (use == PlaceFor::Writing && MakeRecordFolder(QFileInfo(place.file).path()))
        place.write = RecordWriteAt(place.file);
    return judgedFolder(place);
}

QString RecordFileName()
{
    return CurrentRecordPlace(PlaceFor::Reading).file;
}

bool ResetRecordFile()
{
    return WriteRecordFileAt(CurrentRecordPlace(PlaceFor::Writing), ResetRecordTexts());
}

bool WriteRecordFile(const RecordTexts &texts)
{
    return WriteRecordFileAt(CurrentRecordPlace(PlaceFor::Writing), texts);
}

bool WriteRecordFileAt(const RecordPlace &place, const RecordTexts &texts)
{
    return writeRecordBytes(place, FormatRecordBytes(texts));
}

bool ReadRecordFile(RecordTexts &texts)
{
    return ReadRecordFileAt(CurrentRecordPlace(PlaceFor::Reading), texts);
}

bool ReadRecordFileAt(const RecordPlace &place, RecordTexts &texts, int *lines)
{
    QString path = place.file;
    // Until the player has a file of their own, the records beside the program are where they
    // start from, so a record kept there is not lost when the player cannot write there. Only a
    // file is read there: a folder or a device in its place holds no records.
    if (path != place.starting && !QFileInfo::exists(path) && QFileInfo(place.starting).isFile())
        path = place.starting;
    return !path.isEmpty() && readRecordBytes(path, texts, lines);
}

} // namespace tumblo
