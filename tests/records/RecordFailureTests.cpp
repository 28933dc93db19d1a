// Writes that cannot succeed: each is reported and leaves the old records in place.
#include "RecordFile.h"
#include "RecordParse.h"
#include "RecordTestSupport.h"

#include <QDir>
#include <QFileInfo>

namespace tumblo {
namespace {

using test::ScopedMount;

class RecordFailure : public test::RecordDirTest
{
protected:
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

    // Fill every remaining block.
    QFile filler(QDir(dir()).filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();

    expectWritesFailKeeping(oldBytes);
}

} // namespace
} // namespace tumblo
