// SPDX-License-Identifier: GPL-3.0-or-later
// The record file's exact bytes, its place beside the executable, and the text helpers.
#include "Gbk.h"
#include "RecordFile.h"
#include "RecordLocation.h"
#include "RecordNumber.h"
#include "RecordTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <limits>

namespace tumblo {
namespace {

using test::RecordDirTest;

// "[OrvikTumblo]" "[层数]" "0" "佚名" "[分数]" "0" "佚名", GBK, CR LF after each.
const QByteArray kResetFile = QByteArray::fromHex(
    "5b4f7276696b54756d626c6f5d0d0a5bb2e3cafd5d0d0a300d0ad8fdc3fb0d0a5bb7d6cafd5d0d0a300d0ad8fdc3fb0d0a");
// Records 123 by "张 三" and -45 by "Ann Lee".
const QByteArray kWrittenFile = QByteArray::fromHex(
    "5b4f7276696b54756d626c6f5d0d0a5bb2e3cafd5d0d0a3132330d0ad5c520c8fd0d0a5bb7d6cafd5d0d0a2d34350d0a"
    "416e6e204c65650d0a");

using RecordFileBytes = RecordDirTest;

// The bytes are compared before the reader is asked, since a mistake shared by writer and reader
// would still read back well. Hex keeps the GBK bytes legible in a failure message.
TEST_F(RecordFileBytes, ResetWritesTheFreshFileAndReadsBack)
{
    ASSERT_TRUE(ResetRecordFile());
    EXPECT_EQ(fileBytes().toHex(), kResetFile.toHex());

    RecordTexts read;
    ASSERT_TRUE(ReadRecordFile(read));
    EXPECT_EQ(read.BestLines, "0");
    EXPECT_EQ(FromGbk(read.BestLinesName), QStringLiteral("佚名"));
    EXPECT_EQ(read.BestScore, "0");
    EXPECT_EQ(FromGbk(read.BestScoreName), QStringLiteral("佚名"));
}

// The old content is 5002 bytes and the new file 57, so writing over the start without cutting off
// the rest would leave x bytes behind.
TEST_F(RecordFileBytes, WriteReplacesTheWholeFile)
{
    setFileBytes(QByteArray(5000, 'x') + "\r\n"); // longer than the new file: nothing of it may remain
    ASSERT_TRUE(WriteRecordFile({"123", ToGbk(QStringLiteral("张 三")), "-45", "Ann Lee"}));
    EXPECT_EQ(fileBytes().toHex(), kWrittenFile.toHex());
}

TEST_F(RecordFileBytes, NamesComeBackByteForByte)
{
    // Spaces kept, invalid GBK kept, a lone LF and a NUL kept: the layer never converts.
    const QByteArray odd = QByteArray("  \xff\x80\xfe\x30 a\nb ", 12) + QByteArray(1, '\0') + "z";
    const QByteArray chinese = ToGbk(QStringLiteral(" 小明 同学 "));
    // The score text x9 is no number, yet it has to come back as it went in: the file layer stores
    // texts, and making numbers of them is left to ParseRecordNumber.
    ASSERT_TRUE(WriteRecordFile({"7", odd, "x9", chinese}));
    RecordTexts read;
    ASSERT_TRUE(ReadRecordFile(read));
    EXPECT_EQ(read.BestLines, "7");
    EXPECT_EQ(read.BestLinesName.toHex(), odd.toHex());
    EXPECT_EQ(read.BestScore, "x9");
    EXPECT_EQ(read.BestScoreName.toHex(), chinese.toHex());
}

TEST_F(RecordFileBytes, MissingFileReadsFalseAndLeavesTheResults)
{
    // Four different texts, so that a failed read which clears one field or swaps two is caught.
    RecordTexts read{"a", "b", "c", "d"};
    EXPECT_FALSE(ReadRecordFile(read));
    EXPECT_EQ(read, (RecordTexts{"a", "b", "c", "d"}));
    EXPECT_FALSE(QFileInfo::exists(recordPath())) << "reading must not create the file";
}

TEST(RecordFileName, IsBesideTheRealExecutable)
{
    // An empty folder name ends the override, so the place comes from the running executable
    // again.
    SetRecordDirectoryForTesting(QString());
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString beside = QFileInfo(executable).path() + QStringLiteral("/RANKS.INI");
    EXPECT_EQ(ProgramRecordFileName(), beside);
    // Where the test program's own folder cannot hold the file, RecordFileName answers with
    // another place, so the two are compared just when this one is usable.
    if (RecordFileUsableAt(beside)) {
        EXPECT_EQ(RecordFileName(), beside);
    }
}

TEST(Gbk, ConvertsAtTheDisplayEdge)
{
    bool ok = false;
    EXPECT_EQ(ToGbk(QStringLiteral("佚名"), &ok).toHex(), "d8fdc3fb");
    EXPECT_TRUE(ok);
    EXPECT_EQ(FromGbk(QByteArray::fromHex("d8fdc3fb")), QStringLiteral("佚名"));
    // ok is still true from the first conversion, so this also shows that a failure clears it; GBK
    // has no emoji.
    ToGbk(QStringLiteral("A😀"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(FromGbk("ok\x81"), QStringLiteral("ok\uFFFD")); // a lead byte cut off
}

TEST(ParseRecordNumber, DecimalTextsAndEverythingElse)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        const char *text;
        std::int32_t value;
    } cases[] = {
        {"0", 0}, {"42", 42}, {"-17", -17}, {"+5", 5}, {"007", 7}, {"-0", 0},
        {"2147483647", kMax}, {"-2147483648", kMin},
        // beyond the range: the nearest end
        {"2147483648", kMax}, {"99999999999999999999999", kMax},
        {"-2147483649", kMin}, {"-00000000000099999999999", kMin},
        // no integer: 0
        {"", 0}, {"-", 0}, {"+", 0}, {"abc", 0}, {"12a", 0}, {" 12", 0}, {"12 ", 0},
        {"1e5", 0}, {"0x10", 0}, {"--1", 0}, {"1-", 0}, {"\xef\xbc\x91", 0}, // a full-width 1
    };
    // A malformed text gives the same 0 as a real zero, so callers cannot tell them apart. Leading
    // zeros do not count towards the size: 007 is 7.
    for (const auto &c : cases)
        EXPECT_EQ(ParseRecordNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(RecordNumberText, PlainSignedDecimal)
{
    EXPECT_EQ(RecordNumberText(0), "0");
    EXPECT_EQ(RecordNumberText(-45), "-45");
    // The lowest value has no positive partner in 32 bits, so a conversion that negates first and
    // then prints the digits would overflow here.
    EXPECT_EQ(RecordNumberText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(RecordNumberText(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

} // namespace
} // namespace tumblo
