// Record file operations: each opens and closes the file within the call and keeps no state.
#include "RecordFile.h"

#include "RecordFileTesting.h"
#include "RecordParse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tumblo {

namespace {

QString &testDirectory()
{
    static QString directory;
    return directory;
}

// Writes a whole new file beside the old one and renames it over, so a failure at any point
// (full disk, read-only medium, a crash) leaves the old records in place.
bool replaceRecordFile(const QByteArray &bytes)
{
    QSaveFile file(RecordFileName());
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

void SetRecordDirectoryForTesting(const QString &directory)
{
    testDirectory() = directory;
}

QString RecordFileName()
{
    QString directory = testDirectory();
    if (directory.isEmpty()) {
        directory = QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
        if (directory.isEmpty())
            directory = QCoreApplication::applicationDirPath();
    }
    return QDir(directory).filePath(QStringLiteral("RANKS.INI"));
}

bool ResetRecordFile()
{
    return replaceRecordFile(FormatRecordBytes(ResetRecordTexts()));
}

bool WriteRecordFile(const QByteArray &BestLines, const QByteArray &BestLinesName,
                     const QByteArray &BestScore, const QByteArray &BestScoreName)
{
    return replaceRecordFile(FormatRecordBytes({BestLines, BestLinesName, BestScore, BestScoreName}));
}

bool ReadRecordFile(QByteArray &BestLines, QByteArray &BestLinesName, QByteArray &BestScore,
                    QByteArray &BestScoreName)
{
    QFile file(RecordFileName());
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
    const RecordTexts &texts = parser.texts();
    BestLines = texts.BestLines;
    BestLinesName = texts.BestLinesName;
    BestScore = texts.BestScore;
    BestScoreName = texts.BestScoreName;
    return true;
}

} // namespace tumblo
