// Record file operations: each opens and closes the file within the call and keeps no state.
#include "RecordFile.h"

#include "RecordLocation.h"
#include "RecordParse.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tumblo {

namespace {

// Beside the program when the player can keep it there, otherwise in the player's data folder.
QString chooseRecordFile(const QString &beside)
{
    return RecordFileUsableAt(beside) ? beside : UserRecordFileName();
}

// Writes a whole new file beside the old one and renames it over, so a failure at any point
// (full disk, read-only medium, a crash) leaves the old records in place.
bool replaceRecordFile(const QByteArray &bytes)
{
    const QString path = RecordFileName();
    if (path.isEmpty() || !MakeRecordFolder(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A full disk may only show when the buffer is flushed; commit() alone can miss it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString RecordFileName()
{
    return chooseRecordFile(ProgramRecordFileName());
}

bool ResetRecordFile()
{
    return replaceRecordFile(FormatRecordBytes(ResetRecordTexts()));
}

bool WriteRecordFile(const RecordTexts &texts)
{
    return replaceRecordFile(FormatRecordBytes(texts));
}

bool ReadRecordFile(RecordTexts &texts)
{
    const QString beside = ProgramRecordFileName();
    QString path = chooseRecordFile(beside);
    // Until the player has a file of their own, the records beside the program are where they
    // start from, so a record kept there is not lost when the player cannot write there. Only a
    // file is read there: a folder or a device in its place holds no records.
    if (path != beside && !QFileInfo::exists(path) && QFileInfo(beside).isFile())
        path = beside;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read only as far as the seventh line: what follows is never looked at, however large.
    RecordLineParser parser;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    while (!parser.done()) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        parser.feed(chunk.constData(), got);
    }
    texts = parser.texts();
    return true;
}

} // namespace tumblo
