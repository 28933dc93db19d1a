// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    // How the record lock goes for a change, as another user when given: held, busy, unusable
    // with the lock file's name. Empty when the copy could not run at all.
    QString lockState(std::optional<uid_t> user = std::nullopt)
    {
        QProcess copy;
        if (user) {
            copy.setChildProcessModifier([uid = *user] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            });
        }
        copy.start(QStringLiteral(RECORD_COPY), {m_folder, QStringLiteral("lockstate")});
        if (!copy.waitForFinished(30'000) || copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0)
            return {};
        return QString::fromUtf8(copy.readAllStandardOutput()).trimmed();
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
enum class Other { Checks, Deletes, HoldsLock, HoldsLockThenLetsGo, DiedHoldingLock, FolderForLock };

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
    const QString lockPath = recordPath() + QStringLiteral(".lock");
    const QString busyStoring = QStringLiteral("警告|另一个游戏正在保存纪录,本次纪录未能保存|Information|OK");
    const QString busyDeleting = QStringLiteral("警告|另一个游戏正在保存纪录,纪录未能删除,请稍后再试|Information|OK");
    const QString lockUnusable = QStringLiteral("警告|纪录锁文件无法使用,请检查:\n%1|Information|OK").arg(lockPath);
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
        // The wait for a busy lock ends either way without waiting here for its full length.
        {"a live copy holds the lock: my check", held, Mine::Check, 1, 100, Other::HoldsLock, 0, 0,
         held, busyStoring},
        {"a live copy holds the lock: my delete", held, Mine::Delete, 0, 0, Other::HoldsLock, 0, 0,
         held, busyDeleting},
        {"a live copy lets the lock go while I wait: my check", held, Mine::Check, 1, 100,
         Other::HoldsLockThenLetsGo, 0, 0, {"1", "AAA", "350", wang}, {}},
        {"a live copy lets the lock go while I wait: my delete", held, Mine::Delete, 0, 0,
         Other::HoldsLockThenLetsGo, 0, 0, {"0", anonymous, "0", anonymous}, {}},
        {"a folder in the lock's place: my check", held, Mine::Check, 1, 100, Other::FolderForLock, 0, 0,
         held, lockUnusable},
        {"a folder in the lock's place: my delete", held, Mine::Delete, 0, 0, Other::FolderForLock, 0, 0,
         held, lockUnusable},
        {"a killed copy left the lock", held, Mine::Check, 1, 100, Other::DiedHoldingLock, 0, 0,
         {"1", "AAA", "350", wang}, {}},
    };
    for (const CopiesCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteRecordFile(c.before));
        OtherCopy other(dir());
        if (c.other == Other::HoldsLock || c.other == Other::HoldsLockThenLetsGo
            || c.other == Other::DiedHoldingLock)
            other.holdLock();
        if (c.other == Other::FolderForLock) {
            ASSERT_TRUE(QDir().mkdir(lockPath));
        }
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

        // While I wait for the lock, the other copy lets it go, or the wait runs out.
        const auto whileWaiting = [&](ModalAnswers &answers) {
            if (c.other == Other::HoldsLock)
                answers.then(test::stopWaiting());
            else if (c.other == Other::HoldsLockThenLetsGo)
                answers.then([&](QWidget *) { other.release(); });
        };

        ModalAnswers answers;
        TForm3 Form3;
        if (c.mine == Mine::Check) {
            answers.then(otherActsThen(test::typeName(QStringLiteral("AAA"))));
            whileWaiting(answers);
            if (!c.warning.isEmpty())
                answers.then(test::pressButton(QMessageBox::Ok));
            answers.then(test::closeRecords());
            CheckRecord(kSeven, c.lines, c.score, Form3);
        } else {
            Form3.show();
            answers.then(otherActsThen(test::pressButton(QMessageBox::Yes)));
            whileWaiting(answers);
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
        if (c.other == Other::FolderForLock) {
            EXPECT_TRUE(QFileInfo(lockPath).isDir()) << "left as it was";
            ASSERT_TRUE(QDir().rmdir(lockPath));
        }
        EXPECT_FALSE(QFileInfo::exists(lockPath)) << "every lock is given back";
    }
}

TEST_F(RecordCopies, TwoFoldersLinkingToOneFile)
{
    // Each copy's program folder holds a link to one shared file; the other copy holds the lock
    // through its own link, and mine waits for it, then stores.
    const QString shared = dir() + QStringLiteral("/shared");
    const QString target = shared + QStringLiteral("/scores.ini");
    const QString otherFolder = dir() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(shared) && QDir().mkpath(otherFolder));
    ASSERT_TRUE(QFile::link(target, recordPath()));
    ASSERT_TRUE(QFile::link(target, otherFolder + QStringLiteral("/RANKS.INI")));
    const QByteArray wang = ToGbk(QStringLiteral("老王"));
    for (const bool sharedWritable : {true, false}) {
        SCOPED_TRACE(sharedWritable ? "the shared folder can be written" : "only the shared file can be written");
        test::writeBytes(target, FormatRecordBytes({"0", wang, "350", wang}));
        test::Rights rights;
        if (!sharedWritable && !rights.readOnlyFolderWritableFile(shared, target))
            GTEST_SKIP() << "TUMBLO-SKIP: cannot take write access away here: " << rights.error();
        OtherCopy other(otherFolder);
        other.holdLock();
        ModalAnswers answers;
        answers.then(test::typeName(QStringLiteral("AAA")))
            .then([&](QWidget *) { other.release(); })
            .then(test::closeRecords());
        TForm3 Form3;
        CheckRecord(kSeven, 0, 400, Form3);
        EXPECT_EQ(answers.unexpected, 0);
        ASSERT_GE(answers.seen.size(), 2);
        EXPECT_EQ(answers.seen[1], QStringLiteral("请稍候|另一个游戏正在保存纪录,请稍候|Information|"))
            << "the two copies share one lock";
        EXPECT_EQ(test::readBytes(target), FormatRecordBytes({"0", wang, "400", "AAA"}));
        const auto entries = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden;
        EXPECT_EQ(QDir(shared).entryList(entries), QStringList{QStringLiteral("scores.ini")});
        EXPECT_EQ(QDir(otherFolder).entryList(entries), QStringList{QStringLiteral("RANKS.INI")});
    }
}

TEST_F(RecordCopies, LocksThatCanNeverBeTakenOver)
{
    // Each is named to the player instead of being waited for, unless the file is not the
    // player's to replace anyway. The program folder is shared
    // with nobody, the user some cases need: a lock of another user, or one the player cannot read
    // even though root could.
    const passwd *nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0;
    const QString folder = dir() + QStringLiteral("/shared");
    const QString lock = folder + QStringLiteral("/RANKS.INI.lock");
    const QByteArray lockName = QFile::encodeName(lock);
    enum class Make { Folder, DanglingLink, Fifo, LinkToFifo, UnreadableOwnLock, OthersLockInStickyFolder, OthersFileToo };
    const QString unusable = QStringLiteral("unusable ") + lock;
    const struct {
        const char *name;
        Make make;
        QString state;
    } cases[] = {
        {"a folder", Make::Folder, unusable},
        {"a link to nothing", Make::DanglingLink, unusable},
        // Opened the usual way, either waits for a writer for ever.
        {"a FIFO", Make::Fifo, unusable},
        {"a link to a FIFO", Make::LinkToFifo, unusable},
        {"the player's own lock with mode 000, left by a killed copy", Make::UnreadableOwnLock, unusable},
        {"another user's lock left by a killed copy in a shared folder", Make::OthersLockInStickyFolder, unusable},
        // Only the owner may rename over the file there: it is written in place, under the lock
        // on the file alone.
        {"another user's lock and file in a shared folder", Make::OthersFileToo, QStringLiteral("held")},
    };
    // Rows that cannot run here are named at the end, and the case counts as skipped.
    std::string skipped;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool othersLock = c.make == Make::OthersLockInStickyFolder || c.make == Make::OthersFileToo;
        const bool asNobody = root && (c.make == Make::UnreadableOwnLock || othersLock);
        if (othersLock && !root) {
            skipped += std::string(" ") + c.name + " (another user's lock needs root to make);";
            continue;
        }
        if (asNobody && !nobody) {
            skipped += std::string(" ") + c.name + " (no user nobody here);";
            continue;
        }
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString record = folder + QStringLiteral("/RANKS.INI");
        test::writeBytes(record, FormatRecordBytes(ResetRecordTexts()));
        OtherCopy other(folder);
        switch (c.make) {
        case Make::Folder: ASSERT_TRUE(QDir().mkdir(lock)); break;
        case Make::DanglingLink: ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone"), lock)); break;
        case Make::Fifo: ASSERT_EQ(::mkfifo(lockName.constData(), 0666), 0); break;
        case Make::LinkToFifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo")).constData(), 0666), 0);
            ASSERT_TRUE(QFile::link(folder + QStringLiteral("/fifo"), lock));
            break;
        case Make::UnreadableOwnLock:
        case Make::OthersLockInStickyFolder:
        case Make::OthersFileToo:
            other.holdLock();
            other.die();
            break;
        }
        if (c.make == Make::UnreadableOwnLock) {
            ASSERT_EQ(::chmod(lockName.constData(), 0), 0);
        }
        std::optional<uid_t> user;
        if (asNobody) {
            user = nobody->pw_uid;
            ASSERT_EQ(::chmod(QFile::encodeName(dir()).constData(), 0711), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(record).constData(), 0666), 0);
            if (c.make == Make::UnreadableOwnLock) {
                for (const QString &path : {folder, record, lock})
                    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
            } else {
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
                if (c.make == Make::OthersLockInStickyFolder) { // the player's own file
                    ASSERT_EQ(::lchown(QFile::encodeName(record).constData(), nobody->pw_uid, nobody->pw_gid), 0);
                }
            }
        }
        const QString state = other.lockState(user);
        if (state.isEmpty() && asNobody) {
            skipped += std::string(" ") + c.name + " (the other copy cannot run as nobody here);";
            continue;
        }
        EXPECT_EQ(state, c.state);
        EXPECT_TRUE(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock)) << "left as it was";
        EXPECT_EQ(test::readBytes(record), FormatRecordBytes(ResetRecordTexts()));
    }
    if (!skipped.empty())
        GTEST_SKIP() << "TUMBLO-SKIP: rows that could not run here:" << skipped;
}

} // namespace
} // namespace tumblo
