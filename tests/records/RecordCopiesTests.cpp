// Two copies of the game on one record file, this test and a helper program, each through the
// game's own code: whatever either stores stays unless a later result beats it.
#include "CheckRecord.h"
#include "Gbk.h"
#include "GlyphButton.h"
#include "ModalAnswers.h"
#include "RecordFile.h"
#include "RecordTestSupport.h"
#include "TForm3.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>

namespace tumblo {
namespace {

using test::ModalAnswers;

using test::kSeven;

// The other copy (RecordCopy.cpp) on the same program folder and data folder.
class OtherCopy
{
public:
    explicit OtherCopy(const QString &folder) : m_folder(folder) {}
    OtherCopy(const OtherCopy &) = delete;
    OtherCopy &operator=(const OtherCopy &) = delete;
    ~OtherCopy() { release(); }

    // Runs one action to its end.
    void run(const QStringList &action)
    {
        QProcess copy;
        copy.start(QStringLiteral(RECORD_COPY), QStringList{m_folder} + action);
        ASSERT_TRUE(copy.waitForFinished(30'000));
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardOutput().toStdString()
                                      << copy.readAllStandardError().toStdString();
    }

    // Takes the record lock and keeps it until released or killed.
    void holdLock()
    {
        m_holder.start(QStringLiteral(RECORD_COPY), {m_folder, QStringLiteral("lock")});
        ASSERT_TRUE(m_holder.waitForReadyRead(30'000));
        ASSERT_EQ(m_holder.readLine(), "locked\n");
    }
    void die()
    {
        m_holder.kill();
        m_holder.waitForFinished();
    }
    void release()
    {
        if (m_holder.state() == QProcess::NotRunning)
            return;
        m_holder.closeWriteChannel();
        m_holder.waitForFinished();
    }

private:
    QString m_folder;
    QProcess m_holder;
};

enum class Mine { Check, Delete };
enum class Other { Checks, Deletes, HoldsLock, DiedHoldingLock };

struct CopiesCase {
    const char *name;
    RecordTexts before;
    Mine mine;
    std::int32_t lines, score; // my game, when I check
    Other other;               // checks or deletes while my name box or question is open
    std::int32_t otherLines, otherScore;
    RecordTexts after;
    QString warning; // what I am told, if anything
};

using RecordCopies = test::RecordDirTest;

TEST_F(RecordCopies, Table)
{
    const QByteArray wang = ToGbk(QStringLiteral("老王"));
    const QByteArray anonymous = AnonymousName();
    const RecordTexts held{"0", wang, "350", wang};
    const RecordTexts held5{"5", wang, "350", wang};
    const QString writeFailed = QStringLiteral("警告|写文件失败,请检查磁盘|Information|OK");
    const QString resetFailed = QStringLiteral("警告|初始化文件失败,请检查磁盘|Information|OK");
    const CopiesCase cases[] = {
        {"my check spans a higher score stored by the other", held, Mine::Check, 0, 370,
         Other::Checks, 0, 390, {"0", wang, "390", "BBB"}, {}},
        {"my check spans a lower score stored by the other", held, Mine::Check, 0, 390,
         Other::Checks, 0, 370, {"0", wang, "390", "AAA"}, {}},
        {"I beat the rows record while the other beats the score", held, Mine::Check, 1, 100,
         Other::Checks, 0, 390, {"1", "AAA", "390", "BBB"}, {}},
        {"my check spans the other's delete", held5, Mine::Check, 6, 100, Other::Deletes, 0, 0,
         {"6", "AAA", "0", anonymous}, {}},
        {"my delete spans the other's check", held5, Mine::Delete, 0, 0, Other::Checks, 6, 100,
         {"6", "BBB", "0", anonymous}, {}},
        {"a live copy holds the lock: my check", held, Mine::Check, 1, 100, Other::HoldsLock, 0, 0,
         held, writeFailed},
        {"a live copy holds the lock: my delete", held, Mine::Delete, 0, 0, Other::HoldsLock, 0, 0,
         held, resetFailed},
        {"a killed copy left the lock", held, Mine::Check, 1, 100, Other::DiedHoldingLock, 0, 0,
         {"1", "AAA", "350", wang}, {}},
    };
    const QString lockPath = recordPath() + QStringLiteral(".lock");
    for (const CopiesCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteRecordFile(c.before));
        OtherCopy other(dir());
        if (c.other == Other::HoldsLock || c.other == Other::DiedHoldingLock)
            other.holdLock();
        if (c.other == Other::DiedHoldingLock) {
            other.die();
            ASSERT_TRUE(QFileInfo::exists(lockPath)) << "the killed copy leaves its lock behind";
        }
        const QStringList otherAction =
            c.other == Other::Checks
                ? QStringList{QStringLiteral("check"), kSeven, QString::number(c.otherLines),
                              QString::number(c.otherScore), QStringLiteral("BBB")}
                : QStringList{QStringLiteral("delete")};
        // The other copy acts while my first window is open, then I answer it.
        const auto otherActsThen = [&](ModalAnswers::Answer answer) -> ModalAnswers::Answer {
            if (c.other != Other::Checks && c.other != Other::Deletes)
                return answer;
            return [&, answer](QWidget *window) {
                other.run(otherAction);
                answer(window);
            };
        };

        ModalAnswers answers;
        TForm3 Form3;
        if (c.mine == Mine::Check) {
            answers.then(otherActsThen(test::typeName(QStringLiteral("AAA"))));
            if (!c.warning.isEmpty())
                answers.then(test::pressButton(QMessageBox::Ok));
            answers.then(test::closeRecords());
            CheckRecord(kSeven, c.lines, c.score, Form3);
        } else {
            Form3.show();
            answers.then(otherActsThen(test::pressButton(QMessageBox::Yes)));
            if (!c.warning.isEmpty())
                answers.then(test::pressButton(QMessageBox::Ok));
            Form3.BitBtn2->click();
        }
        other.release();

        EXPECT_EQ(answers.unexpected, 0);
        QStringList warnings;
        for (const QString &seen : answers.seen)
            if (seen.startsWith(QStringLiteral("警告")))
                warnings << seen;
        EXPECT_EQ(warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        RecordTexts after;
        EXPECT_TRUE(ReadRecordFile(after));
        EXPECT_EQ(after, c.after);
        if (c.mine == Mine::Delete) {
            const QStringList labels{Form3.Label2->text(), Form3.Label3->text(), Form3.Label5->text(),
                                     Form3.Label6->text()};
            EXPECT_EQ(labels, (QStringList{FromGbk(after.BestLines), FromGbk(after.BestLinesName),
                                           FromGbk(after.BestScore), FromGbk(after.BestScoreName)}))
                << "the window shows what the file holds";
        }
        EXPECT_FALSE(QFileInfo::exists(lockPath)) << "every lock is given back";
    }
}

} // namespace
} // namespace tumblo
