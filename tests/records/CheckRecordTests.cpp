// SPDX-License-Identifier: GPL-3.0-or-later
// The record check at the end of a game: when it asks, what it stores, what it shows.
#include "CheckRecord.h"
#include "Gbk.h"
#include "ModalAnswers.h"
#include "RecordFile.h"
#include "RecordParse.h"
#include "RecordTestSupport.h"
#include "TForm3.h"

#include <QDir>
#include <QMessageBox>

#include <limits>
#include <optional>

namespace tumblo {
namespace {

using test::ModalAnswers;

using test::kSeven;
const QString kFourteen = QStringLiteral("手掌机型");
const QString kCustom = QStringLiteral("自定义型");
// The line an input box leaves in ModalAnswers::seen: title, label, text and the length limit of
// its field. %1 takes the proposed name, so one comparison checks the default text together with
// the wording and the limit.
const QString kAsk = QStringLiteral("input|恭喜您|您刷新了纪录,请输入您的大名:|%1|max=255");
const QByteArray kNotGbk("An\x81 n"); // a lead byte with no valid trail
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

QByteArray gbk(const QString &text) { return ToGbk(text); }

// Builds the line describe() gives for the records dialog, in the order of its labels: rows, name,
// points, name. The stored bytes are GBK while the labels hold QStrings, hence the conversion.
QString recordsSeen(const RecordTexts &t)
{
    return QStringList{QStringLiteral("records"), FromGbk(t.BestLines), FromGbk(t.BestLinesName),
                       FromGbk(t.BestScore), FromGbk(t.BestScoreName)}
        .join(u'|');
}

// One row of the decision table. Without a proposed name no question is expected and the answer is
// never queued, so such rows can leave it an empty function, which would throw if called.
struct CheckCase {
    const char *name;
    RecordTexts before;
    QString set;
    std::int32_t lines;
    std::int32_t score;
    std::optional<QString> proposed; // shown in the input box, when one is expected
    ModalAnswers::Answer answer;
    RecordTexts after; // when equal to before, the file must not have been touched
};

class CheckRecordTest : public test::RecordDirTest
{
protected:
    // A failed read marks the test as failed but still returns, so the comparison that follows
    // runs as well.
    RecordTexts fileTexts()
    {
        RecordTexts t;
        EXPECT_TRUE(ReadRecordFile(t));
        return t;
    }
    // The rows of the decision table share this one form, so labels left over from an earlier row
    // would show as a wrong line.
    TForm3 Form3;
};

TEST_F(CheckRecordTest, DecisionTable)
{
    const RecordTexts held{"10", "Ann", "500", "Bob"};
    // Only a strictly greater value beats a record: against 10 rows and 500 points, 11 and 400
    // change the rows pair alone. The box proposes the holder of the rows record when that is
    // beaten, even if the score is too, and otherwise the score's holder. Stored numbers are
    // clamped for the comparison but not rewritten: 99999999999 counts as kMax, which kMax does
    // not beat, so that text stays, while -99999999999 counts as kMin, so kMin + 1 beats it and is
    // stored as -2147483647.
    const CheckCase cases[] = {
        {"rows beaten", held, kSeven, 11, 400, "Ann", test::typeName("Cat"), {"11", "Cat", "500", "Bob"}},
        {"score beaten: rows record kept byte for byte", {"10", kNotGbk, "500", "Bob"}, kFourteen, 10, 501,
         "Bob", test::typeName("猫"), {"10", kNotGbk, "501", gbk("猫")}},
        {"both beaten: one question, one name", held, kSeven, 11, 501, "Ann", test::typeName("Cat"),
         {"11", "Cat", "501", "Cat"}},
        {"neither beaten", held, kSeven, 9, 499, {}, {}, held},
        {"equal beats nothing", held, kFourteen, 10, 500, {}, {}, held},
        {"custom set never enters the records", held, kCustom, 99, 9999, {}, {}, held},
        {"set name is compared exactly", held, kCustom + u' ', 11, 0, "Ann", test::typeName("Cat"),
         {"11", "Cat", "500", "Bob"}},
        {"cancel keeps the proposed name", {"10", kNotGbk, "500", "Bob"}, kSeven, 12, 0,
         FromGbk(kNotGbk).remove(QChar::ReplacementCharacter), test::cancelInput(),
         {"12", kNotGbk, "500", "Bob"}},
        {"OK on the default keeps it", held, kSeven, 0, 501, "Bob", test::acceptDefault(),
         {"10", "Ann", "501", "Bob"}},
        {"empty answer gives 佚名", held, kSeven, 11, 0, "Ann", test::typeName(""),
         {"11", AnonymousName(), "500", "Bob"}},
        {"line breaks are refused", held, kSeven, 11, 0, "Ann", test::typeName("甲\r\n乙\n"),
         {"11", gbk("甲乙"), "500", "Bob"}},
        {"end-of-file mark and non-GBK characters are refused", held, kSeven, 11, 0, "Ann",
         test::typeName(QStringLiteral("A\x1a😀B\u0e01")), {"11", "AB", "500", "Bob"}},
        {"at most 255 characters", held, kSeven, 11, 0, "Ann", test::typeName(QString(300, u'x')),
         {"11", QByteArray(255, 'x'), "500", "Bob"}},
        {"stored texts that are no integer count as 0", {"abc", "Ann", "-", "Bob"}, kSeven, 1, 0, "Ann",
         test::typeName("Cat"), {"1", "Cat", "-", "Bob"}},
        {"stored numbers beyond the range count as its ends", {"99999999999", "Ann", "-99999999999", "Bob"},
         kSeven, kMax, kMin + 1, "Bob", test::typeName("Cat"),
         {"99999999999", "Ann", "-2147483647", "Cat"}},
        {"signed comparison and negative numbers written", {"-10", "Ann", "-10", "Bob"}, kSeven, 0, -5,
         "Ann", test::typeName("Cat"), {"0", "Cat", "-5", "Cat"}},
        {"0 rows and 0 points beat a fresh file nowhere", ResetRecordTexts(), kSeven, 0, 0, {}, {},
         ResetRecordTexts()},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes its own starting file, so none depends on what the row before stored.
        ASSERT_TRUE(WriteRecordFile(c.before));
        const QByteArray beforeBytes = fileBytes();

        ModalAnswers answers;
        QStringList expected;
        if (c.proposed) {
            answers.then(c.answer);
            expected << kAsk.arg(*c.proposed);
        }
        // The records dialog comes last in every row, beaten or not. A question opening in a row
        // that expects none would take this answer, fail the test and be closed.
        answers.then(test::closeRecords());
        expected << recordsSeen(c.after);

        // Blocks while its windows are open, so all answers must be queued by now.
        CheckRecord(c.set, c.lines, c.score, Form3);

        EXPECT_EQ(answers.seen, expected);
        EXPECT_EQ(answers.unexpected, 0);
        EXPECT_EQ(fileTexts(), c.after);
        // Different bytes can parse to the same texts, so an untouched file is checked by its raw
        // bytes too.
        if (c.after == c.before) {
            EXPECT_EQ(fileBytes(), beforeBytes);
        }
    }
}

TEST_F(CheckRecordTest, FirstRunCreatesTheFileAndProposesAnonymous)
{
    ModalAnswers answers;
    answers.then(test::typeName("Cat")).then(test::closeRecords());
    CheckRecord(kSeven, 1, 0, Form3);
    // 1 row beats the fresh 0 but 0 points do not, so only the rows pair takes the typed name.
    const RecordTexts after{"1", "Cat", "0", AnonymousName()};
    EXPECT_EQ(answers.seen, (QStringList{kAsk.arg(QStringLiteral("佚名")), recordsSeen(after)}));
    EXPECT_EQ(fileTexts(), after);
}

TEST_F(CheckRecordTest, FileThatCanBeNeitherReadNorCreated)
{
    blockBothPlaces();
    ModalAnswers answers;
    answers.then(test::pressButton(QMessageBox::Ok));
    // 100 rows and 100 points would beat a fresh set, so the missing question comes from the
    // failed read and not from a low result.
    CheckRecord(kSeven, 100, 100, Form3);
    // No question, no records dialog.
    EXPECT_EQ(answers.seen, QStringList{QStringLiteral("警告|读写文件失败,请检查磁盘|Information|OK")});
    EXPECT_EQ(answers.unexpected, 0);
}

TEST_F(CheckRecordTest, FailedWriteIsReportedAndTheOldRecordsShown)
{
    ASSERT_TRUE(WriteRecordFile({"10", "Ann", "500", "Bob"}));
    const QByteArray beforeBytes = fileBytes();
    // Mounted only after the starting file is written, since a read-only folder would refuse that
    // write as well.
    test::ScopedMount mount;
    if (!mount.bindReadOnly(dir()))
        GTEST_SKIP() << "cannot make a read-only mount here: " << mount.error();

    ModalAnswers answers;
    answers.then(test::typeName("Cat"))
        .then(test::pressButton(QMessageBox::Ok))
        .then(test::closeRecords());
    // Both records are beaten, so the name is asked for first and the write fails only after the
    // answer.
    CheckRecord(kSeven, 11, 501, Form3);
    EXPECT_EQ(answers.seen, (QStringList{kAsk.arg(QStringLiteral("Ann")),
                                         QStringLiteral("警告|写文件失败,请检查磁盘|Information|OK"),
                                         QStringLiteral("records|10|Ann|500|Bob")}));
    mount.unmount();
    EXPECT_EQ(fileBytes(), beforeBytes);
}

} // namespace
} // namespace tumblo
