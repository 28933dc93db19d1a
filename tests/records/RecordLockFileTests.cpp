// SPDX-License-Identifier: GPL-3.0-or-later
// The record lock file: shared with copies that lock through Qt's QLockFile, and never waited on
// whatever is in its place.
#include "RecordLock.h"
#include "RecordLockFile.h"
#include "RecordTestSupport.h"

#include <QLockFile>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>

namespace tumblo {
namespace {

// Checks RecordLockFile from two sides: it and QLockFile must shut each other out on one path, and
// anything but a lock file at that path must give Unusable, promptly and with the planted object
// left in place. The second check calls tryTake in a forked child, since opening a FIFO or reading
// /dev/zero to its end could hang the test itself; takeWithin10s turns the child's exit status
// back into a Take.
TEST(RecordLockFile, SharedWithQLockFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/RANKS.INI.lock");
    {
        QLockFile theirs(dir.path() + QStringLiteral("/theirs.lock"));
        ASSERT_TRUE(theirs.tryLock(0));
        // QLockFile writes its process id into the file, so the texts can only match because both
        // sides run in this process.
        EXPECT_EQ(test::readBytes(theirs.fileName()), RecordLockFile::contents()) << "the same lock, word for word";
    }
    {
        QLockFile theirs(path);
        ASSERT_TRUE(theirs.tryLock(0));
        RecordLockFile mine(path);
        EXPECT_EQ(mine.tryTake(), RecordLockFile::Take::Busy);
    }
    {
        RecordLockFile mine(path);
        ASSERT_EQ(mine.tryTake(), RecordLockFile::Take::Held);
        QLockFile theirs(path);
        // Zero turns off expiry by age, so the refusal below does not depend on how old the file
        // is.
        theirs.setStaleLockTime(0);
        EXPECT_FALSE(theirs.tryLock(0));
        // tryLock also returns false on a permission error; this makes sure it failed because the
        // lock is held.
        EXPECT_EQ(theirs.error(), QLockFile::LockFailedError);
    }
    // Nothing releases the lock by name: leaving the block, and so mine's destructor, has to
    // remove the file.
    EXPECT_FALSE(QFileInfo::exists(path)) << "given back";
    QLockFile theirs(path);
    EXPECT_TRUE(theirs.tryLock(0));
}

// What tryTake gives in a child process, or nothing when it had not returned after ten seconds
// (it should never wait at all).
std::optional<RecordLockFile::Take> takeWithin10s(const QString &path)
{
    const pid_t pid = ::fork();
    // The child must leave here by _exit. If it returned, it would run the rest of the test a
    // second time and delete the parent's temporary directory.
    if (pid == 0) {
        RecordLockFile lock(path);
        ::_exit(int(lock.tryTake()));
    }
    // 100 polls, 100 ms apart, make the ten seconds. WNOHANG lets waitpid return 0 while the child
    // still runs; after the last poll the child is killed and reaped, so none outlives the test.
    for (int tenths = 0; tenths < 100; ++tenths) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? std::optional(RecordLockFile::Take(WEXITSTATUS(status))) : std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return std::nullopt;
}

TEST(RecordLockFile, NothingButALockFileInItsPlace)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char *name;
        std::function<bool(const QString &lock, const QString &dir)> make;
        bool needsRoot;
    } cases[] = {
        {"a FIFO", [](const QString &lock, const QString &) { return ::mkfifo(QFile::encodeName(lock).constData(), 0666) == 0; }, false},
        {"a link to a FIFO", [](const QString &lock, const QString &dir) {
             return ::mkfifo(QFile::encodeName(dir + QStringLiteral("/fifo")).constData(), 0666) == 0
                 && QFile::link(dir + QStringLiteral("/fifo"), lock);
         }, false},
        {"a socket", [](const QString &lock, const QString &) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address {};
             address.sun_family = AF_UNIX;
             const QByteArray name = QFile::encodeName(lock);
             // The >= keeps one byte of the zeroed sun_path free for the terminating NUL; a longer
             // temporary path fails the row instead of overrunning the array.
             if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
                 return false;
             std::copy(name.begin(), name.end(), address.sun_path);
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
             ::close(fd);
             // Closing the descriptor does not remove the socket's name from the folder, so
             // tryTake still meets it.
             return bound;
         }, false},
        {"a link to /dev/zero", [](const QString &lock, const QString &) { return QFile::link(QStringLiteral("/dev/zero"), lock); }, false},
        {"a link to nothing", [](const QString &lock, const QString &dir) { return QFile::link(dir + QStringLiteral("/gone"), lock); }, false},
        // Even to a lock file: it is not the player's to follow.
        {"another user's link to a lock file", [](const QString &lock, const QString &dir) {
             const QString other = dir + QStringLiteral("/other.lock");
             test::writeBytes(other, "1\nx\nx\n");
             // lchown changes the link itself; the file it leads to keeps its owner and holds
             // lock-like text, so only the link's owner sets this row apart.
             return QFile::link(other, lock) && ::lchown(QFile::encodeName(lock).constData(), 4321, 4321) == 0;
         }, true},
    };
    // GTEST_SKIP returns from the test, so skipped rows are gathered and reported only after the
    // others have run.
    std::string skipped;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            skipped += std::string(" ") + c.name + ";";
            continue;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString lock = dir.path() + QStringLiteral("/RANKS.INI.lock");
        ASSERT_TRUE(c.make(lock, dir.path()));
        // lstat looks at the planted entry, not its target; stat would fail on the link to
        // nothing.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &before), 0);

        // A timeout or a crashed child gives an empty optional, which never equals Unusable, so
        // both fail here.
        EXPECT_EQ(takeWithin10s(lock), RecordLockFile::Take::Unusable);
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
    }
    if (!skipped.empty())
        GTEST_SKIP() << "TUMBLO-SKIP: rows that need root to make:" << skipped;
}

} // namespace
} // namespace tumblo
