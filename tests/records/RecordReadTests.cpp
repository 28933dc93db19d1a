// SPDX-License-Identifier: GPL-3.0-or-later
// How the reader splits a file into lines: a table of files and the four texts they yield.
#include "RecordFile.h"
#include "RecordParse.h"
#include "RecordTestSupport.h"

namespace tumblo {
namespace {

// Holds one table of record files and runs it through three checks: parsing from memory and from
// disk, writing the parsed texts and reading them back, and feeding the parser in two pieces. A
// row added to readCases is picked up by all three, except that the last skips files over 4096
// bytes.
struct ReadCase {
    const char *name;
    QByteArray file;
    RecordTexts expected;
};

// Ends the last line too, so rows that need a missing or different line end spell out their bytes.
QByteArray crlf(std::initializer_list<QByteArray> lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}

std::vector<ReadCase> readCases()
{
    const QByteArray longValue(1024 * 1024, '9');
    // A CR as the last byte of the reader's 64 KiB chunk and its LF the first of the next.
    const QByteArray chunkEdgeHeader(64 * 1024 - 1, 'h');
    // 0x20 cannot follow 0x81 in GBK, so any decoding on the way would alter these bytes; they
    // must come back raw.
    const QByteArray notGbk("\x81\x20\xff\xfe\x80", 5);
    return {
        {"fresh file", crlf({"[OrvikTumblo]", "[x]", "0", "Ann", "[y]", "0", "Bob"}), {"0", "Ann", "0", "Bob"}},
        {"empty file", "", {}},
        {"three lines", crlf({"h", "h", "42"}), {"42", "", "", ""}},
        {"last line without its end", "h\r\nh\r\n42\r\nAnn", {"42", "Ann", "", ""}},
        {"headers changed or empty", crlf({"", "anything", "5", "X", "", "6", "Y"}), {"5", "X", "6", "Y"}},
        {"LF only: one long line", "h\nh\n1\nAnn\nh\n2\nBob\n", {}},
        {"CR only", "h\rh\r1\rAnn\rh\r2\rBob\r", {"1", "Ann", "2", "Bob"}},
        {"lone LF inside a name", crlf({"h", "h", "1", "A\nB", "h", "2", "\nC"}), {"1", "A\nB", "2", "\nC"}},
        {"CR CR is an empty line", "h\r\rh\r\n1\r\nAnn\r\n", {"h", "1", "", ""}},
        {"CR LF LF: the second LF is text", "h\r\n\nh\r\n1\r\n", {"1", "", "", ""}},
        {"0x1A ends the file mid-line", "h\r\nh\r\n7\r\nAl\x1aice\r\nh\r\n9\r\nBo\r\n", {"7", "Al", "", ""}},
        {"0x1A after a line end", "h\r\nh\r\n7\r\n\x1a\r\nh\r\n9\r\n", {"7", "", "", ""}},
        {"0x1A first", "\x1ah\r\nh\r\n7\r\n", {}},
        {"lines after the seventh", crlf({"h", "h", "1", "A", "h", "2", "B", "extra", "more\x1a"}), {"1", "A", "2", "B"}},
        {"seventh line ends with CR, no LF", "h\rh\r1\rA\rh\r2\rB\r\x1a", {"1", "A", "2", "B"}},
        {"a 1 MB line", crlf({"h", "h", longValue, "A", "h", "2", "B"}), {longValue, "A", "2", "B"}},
        {"CR LF across chunks", crlf({chunkEdgeHeader, "h", "3", "A", "h", "4", "B"}), {"3", "A", "4", "B"}},
        {"bytes that are not GBK", crlf({"h", "h", notGbk, notGbk, "h", "\xa1", "\xfe"}),
         {notGbk, notGbk, "\xa1", "\xfe"}},
    };
}

class RecordRead : public test::RecordDirTest {};

TEST_F(RecordRead, TableOfFiles)
{
    for (const ReadCase &c : readCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseRecordBytes(c.file), c.expected);

        setFileBytes(c.file);
        // Filled beforehand so that a text the file lacks must be cleared by the read, not merely
        // left alone.
        RecordTexts read{"unset", "unset", "unset", "unset"};
        ASSERT_TRUE(ReadRecordFile(read));
        EXPECT_EQ(read, c.expected);
    }
}

TEST_F(RecordRead, WhatIsReadIsWrittenBackUnchanged)
{
    // A well-formed file survives a read and a write byte for byte, whatever its values hold.
    for (const ReadCase &c : readCases()) {
        SCOPED_TRACE(c.name);
        // None of these texts holds a CR or 0x1A, which would end the line or the file when read
        // back.
        const RecordTexts &t = c.expected;
        ASSERT_TRUE(WriteRecordFile(t));
        // Only the four texts went into this write, so it, not c.file with its odd headers and
        // extra lines, is what the second write must match.
        const QByteArray first = fileBytes();
        RecordTexts read;
        ASSERT_TRUE(ReadRecordFile(read));
        EXPECT_EQ(read, t);
        ASSERT_TRUE(WriteRecordFile(read));
        EXPECT_EQ(fileBytes(), first);
    }
}

TEST(RecordLineParser, SameResultHoweverTheBytesArrive)
{
    for (const ReadCase &c : readCases()) {
        if (c.file.size() > 4096)
            continue; // the splitting is what matters here, not the length
        SCOPED_TRACE(c.name);
        // Both ends count, so one feed gets zero bytes. A split between CR and LF needs the parser
        // to remember the CR: after "h\r", a feed starting with "\n" must not put that LF into the
        // second line.
        for (qsizetype split = 0; split <= c.file.size(); ++split) {
            RecordLineParser parser;
            parser.feed(c.file.constData(), split);
            parser.feed(c.file.constData() + split, c.file.size() - split);
            // No call marks the end of input, so texts() must include a last line still open, such
            // as Ann in "42\r\nAnn".
            ASSERT_EQ(parser.texts(), c.expected) << "split at " << split;
        }
    }
}

} // namespace
} // namespace tumblo
