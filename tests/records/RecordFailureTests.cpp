// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that cannot succeed: each is reported and leaves the old records in place.
#include "Gbk.h"
#include "RecordFile.h"
#include "RecordLock.h"
#include "RecordParse.h"
#include "RecordStore.h"
#include "RecordTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

namespace tumblo {
namespace {

using test::ScopedMount;

class RecordFailure : public test::RecordDirTest
{
protected:
    // Takes every block left on the folder's disk.
    void fillTheDisk()
    {
        QFile filler(QDir(dir()).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

    // Old records in place, then a write of new ones that must fail and change nothing.
    void expectWritesFailKeeping(const QByteArray &oldBytes)
    {
        EXPECT_FALSE(WriteRecordFile({"999", "New", "999", "New"}));
        EXPECT_FALSE(ResetRecordFile());
        EXPECT_EQ(fileBytes().toHex(), oldBytes.toHex());
        RecordTexts read;
        EXPECT_TRUE(ReadRecordFile(read));
        EXPECT_EQ(read.BestLines, "12");
        EXPECT_EQ(read.BestLinesName, "Old");
    }
};

TEST_F(RecordFailure, DirectoriesWhereTheFileShouldBe)
{
    blockBothPlaces();
    RecordTexts read;
    EXPECT_FALSE(ReadRecordFile(read));
    EXPECT_FALSE(ResetRecordFile());
    EXPECT_FALSE(WriteRecordFile({"1", "A", "2", "B"}));
    EXPECT_TRUE(QFileInfo(recordPath()).isDir());
    EXPECT_TRUE(QFileInfo(userRecordPath()).isDir());
    const auto entries = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden;
    EXPECT_EQ(QDir(dir()).entryList(entries), (QStringList{QStringLiteral("data"), QStringLiteral("RANKS.INI")}))
        << "no temporary file may be left behind";
    EXPECT_EQ(QDir(QFileInfo(userRecordPath()).path()).entryList(entries), QStringList{QStringLiteral("RANKS.INI")});
}

TEST_F(RecordFailure, ReadOnlyMount)
{
    ASSERT_TRUE(WriteRecordFile({"12", "Old", "34", "Old"}));
    const QByteArray oldBytes = fileBytes();
    ScopedMount mount;
    if (!mount.bindReadOnly(dir()))
        GTEST_SKIP() << "cannot make a read-only mount here: " << mount.error();
    expectWritesFailKeeping(oldBytes);
    mount.unmount();
    EXPECT_EQ(fileBytes(), oldBytes);
}

TEST_F(RecordFailure, FullDisk)
{
    ScopedMount mount;
    if (!mount.mountTmpfs(dir(), "64k"))
        GTEST_SKIP() << "cannot mount a tmpfs here: " << mount.error();
    ASSERT_TRUE(WriteRecordFile({"12", "Old", "34", "Old"}));
    const QByteArray oldBytes = fileBytes();

    fillTheDisk();

    expectWritesFailKeeping(oldBytes);
}

TEST_F(RecordFailure, FullDiskUnderAFolderThePlayerCannotWrite)
{
    // The file is written in place there: the room for a longer text is asked for first.
    ScopedMount disk, folder, file;
    if (!disk.mountTmpfs(dir(), "64k"))
        GTEST_SKIP() << "TUMBLO-SKIP: cannot mount a tmpfs here: " << disk.error();
    ASSERT_TRUE(WriteRecordFile({"12", "Old", "34", "Old"}));
    const QByteArray oldBytes = fileBytes();
    fillTheDisk();
    if (!folder.bindReadOnly(dir()) || !file.bindReadWrite(recordPath()))
        GTEST_SKIP() << "TUMBLO-SKIP: cannot make a read-only folder here: " << folder.error() << file.error();

    EXPECT_FALSE(WriteRecordFile({"999", QByteArray(16 * 1024, 'N'), "999", "New"}));
    EXPECT_EQ(fileBytes(), oldBytes);
    ASSERT_TRUE(WriteRecordFile({"13", "Old", "34", "Old"})) << "what fits is still written";
    RecordTexts read;
    EXPECT_TRUE(ReadRecordFile(read));
    EXPECT_EQ(read.BestLines, "13");
}

TEST_F(RecordFailure, OddThingsInThePlayersDataFolder)
{
    // Beside the program there is no place, so the records go to the player's data folder.
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("RANKS.INI")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userRecordPath()).path()));
    const QByteArray path = QFile::encodeName(userRecordPath());
    const struct {
        const char *name;
        std::function<bool()> make;
    } cases[] = {
        // Opening it for reading the usual way waits for a writer forever.
        {"a FIFO", [&] { return ::mkfifo(path.constData(), 0600) == 0; }},
        // Never ends.
        {"a link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), userRecordPath()); }},
        {"a link to a FIFO", [&] {
             const QByteArray fifo = QFile::encodeName(dir() + QStringLiteral("/fifo"));
             return ::mkfifo(fifo.constData(), 0600) == 0 && QFile::link(QFile::decodeName(fifo), userRecordPath());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(userRecordPath());
        QFile::remove(dir() + QStringLiteral("/fifo"));
        ASSERT_TRUE(c.make());
        struct stat before {};
        ASSERT_EQ(::lstat(path.constData(), &before), 0);

        EXPECT_EQ(LoadRecords().outcome, LoadOutcome::Failed);
        struct stat after {};
        ASSERT_EQ(::lstat(path.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
    }
}

TEST_F(RecordFailure, FolderSwappedForALinkOnceJudged)
{
    // Between the judging of the place and the write (while the lock is waited for, say), a
    // folder on the way is moved away and a link to another folder put in its place.
    const QString way = dir() + QStringLiteral("/way");
    const QString elsewhere = dir() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(way + QStringLiteral("/program")) && QDir().mkpath(elsewhere + QStringLiteral("/program")));
    SetRecordDirectoryForTesting(way + QStringLiteral("/program"));
    test::writeBytes(way + QStringLiteral("/program/RANKS.INI"), FormatRecordBytes({"12", "Old", "34", "Old"}));
    test::writeBytes(elsewhere + QStringLiteral("/program/RANKS.INI"), "not records");
    const RecordPlace place = CurrentRecordPlace(PlaceFor::Writing);
    ASSERT_EQ(place.write, RecordWrite::Replace);

    ASSERT_TRUE(QDir().rename(way, way + QStringLiteral(".moved")));
    ASSERT_TRUE(QFile::link(elsewhere, way));
    EXPECT_FALSE(WriteRecordFileAt(place, {"99", "New", "99", "New"}));
    const auto entries = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden;
    EXPECT_EQ(QDir(elsewhere + QStringLiteral("/program")).entryList(entries), QStringList{QStringLiteral("RANKS.INI")});
    EXPECT_EQ(test::readBytes(elsewhere + QStringLiteral("/program/RANKS.INI")), "not records")
        << "nothing written where the link leads";
}

TEST_F(RecordFailure, SecondReadOfAHalfWrittenFile)
{
    // The file as the name box opened, then as another program is caught writing it.
    const QByteArray wang = ToGbk(QStringLiteral("老王"));
    const QByteArray full = "h\r\nh\r\n5\r\n" + wang + "\r\nh\r\n350\r\n" + wang + "\r\n";
    const QByteArray noLastEnd = full.chopped(2);
    const struct {
        const char *name;
        QByteArray first, second;
        RecordTexts after;
    } cases[] = {
        {"empty", full, "", {"5", wang, "400", "Me"}},
        {"cut after four lines", full, full.left(full.indexOf("h\r\n350")), {"5", wang, "400", "Me"}},
        {"cut inside the last holder's name", noLastEnd, noLastEnd.chopped(1), {"5", wang, "400", "Me"}},
        // What another copy stored meanwhile is read as it is.
        {"whole, with another record", full, "h\r\nh\r\n9\r\nAnn\r\nh\r\n350\r\n" + wang + "\r\n",
         {"9", "Ann", "400", "Me"}},
        {"whole, without its last line end", noLastEnd, noLastEnd, {"5", wang, "400", "Me"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFileBytes(c.first);
        const LoadedRecords before = LoadRecords();
        ASSERT_EQ(before.outcome, LoadOutcome::Read);
        setFileBytes(c.second);
        const Beaten beaten = RecordsBeaten(before.texts, 0, 400);
        EXPECT_TRUE(StoreBeatenRecords(before, beaten, 0, 400, "Me").written);
        RecordTexts after;
        EXPECT_TRUE(ReadRecordFile(after));
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(RecordFailure, OldTemporaryFilesGoWithTheNextLock)
{
    // Left by copies killed while writing, before or while writing; a young one may still be in
    // use, and a file of the player's that only looks like one by name is theirs.
    ASSERT_TRUE(WriteRecordFile({"1", "A", "2", "B"}));
    const QDateTime twoMinutesAgo = QDateTime::currentDateTime().addSecs(-120);
    const struct {
        const char *name;
        QByteArray bytes;
        bool old;
    } files[] = {
        {"RANKS.INI.aB3dE9", "[OrvikTumblo]\r\n[", true},
        {"RANKS.INI.Zz0000", "", true},
        {"RANKS.INI.young1", "[Orvik", false},
        {"RANKS.INI.backup", "my own notes", true},
        {"RANKS.INI.aB3dE9x", "[Orvik", true},
        {"other.aB3dE9", "[Orvik", true},
    };
    for (const auto &f : files) {
        const QString path = QDir(dir()).filePath(QString::fromLatin1(f.name));
        test::writeBytes(path, f.bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (f.old) {
            ASSERT_TRUE(file.setFileTime(twoMinutesAgo, QFileDevice::FileModificationTime));
        }
    }
    {
        const RecordLock lock;
        EXPECT_TRUE(lock.held());
    }
    const auto entries = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden;
    EXPECT_EQ(QDir(dir()).entryList(entries, QDir::Name),
              (QStringList{"RANKS.INI", "RANKS.INI.aB3dE9x", "RANKS.INI.backup", "RANKS.INI.young1", "other.aB3dE9"}));
}

} // namespace
} // namespace tumblo
