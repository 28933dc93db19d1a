// SPDX-License-Identifier: GPL-3.0-or-later
// The record file's lock: a lock file beside the file the next write will replace, and a lock on
// the file itself.
#include "RecordLock.h"

#include "RecordInPlace.h"
#include "RecordParse.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tumblo {

namespace {

// A temporary file this old was left by a copy that was killed while writing.
constexpr qint64 kLeftTemporarySeconds = 60;

} // namespace

bool WaitForRecordLockBlocking(const std::function<bool()> &settled)
{
    const QDeadlineTimer deadline(kRecordLockWaitMilliseconds);
    while (!deadline.hasExpired()) {
        QThread::msleep(100);
        if (settled())
            return true;
    }
    return false;
}

RecordLock::RecordLock()
    : RecordLock(CurrentRecordPlace(PlaceFor::Writing), WaitForRecordLockBlocking)
{
}

RecordLock::RecordLock(const RecordPlace &place, const RecordLockWait &wait)
    : m_file(place.file)
{
    if (m_file.isEmpty() || !place.write)
        return;
    if (*place.write == RecordWrite::Replace) {
        m_lockName = m_file + QStringLiteral(".lock");
        m_lockFile = std::make_unique<RecordLockFile>(m_lockName);
    }
    m_state = tryOnce();
    if (m_state == LockState::Busy) {
        wait([this] {
            m_state = tryOnce();
            return m_state != LockState::Busy;
        });
    }
    if (m_state == LockState::Held && m_lockFile)
        removeLeftTemporaries();
    // A write in place that a killed copy of the player's left half done is undone first, so
    // that the change reads the old records.
    if (m_state == LockState::Held)
        PutBackInterruptedWrite(m_file);
}

RecordLock::~RecordLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // gives the file's lock back
    // The lock file goes with m_lockFile.
}

LockState RecordLock::tryOnce()
{
    // The lock file first, always, so two copies never wait for each other crosswise.
    if (const LockState state = takeLockFile(); state != LockState::Held)
        return state;
    return takeFileLock();
}

LockState RecordLock::takeLockFile()
{
    if (!m_lockFile)
        return LockState::Held;
    switch (m_lockFile->tryTake()) {
    case RecordLockFile::Take::Held: return LockState::Held;
    case RecordLockFile::Take::Busy: return LockState::Busy;
    case RecordLockFile::Take::Unusable: return LockState::Unusable;
    case RecordLockFile::Take::NoRoom: break;
    }
    // No room to make it (a full disk): the write cannot succeed either, and says so.
    m_lockFile.reset();
    return LockState::Held;
}

LockState RecordLock::takeFileLock()
{
    const QByteArray path = QFile::encodeName(m_file);
    // Another copy may replace the file while this one waits: the lock must be on the file
    // that is there once it is taken.
    for (int round = 0; round < 3; ++round) {
        if (m_fd < 0) {
            m_fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (m_fd < 0)
                return LockState::Held; // no file yet: the lock file alone guards its making
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? LockState::Busy : LockState::Held;
        struct stat locked {}, now {};
        if (::fstat(m_fd, &locked) == 0 && ::lstat(path.constData(), &now) == 0
            && locked.st_dev == now.st_dev && locked.st_ino == now.st_ino)
            return LockState::Held;
        ::close(m_fd);
        m_fd = -1;
    }
    return LockState::Busy;
}

void RecordLock::removeLeftTemporaries() const
{
    // A replace names its temporary file after the file, with six letters or digits behind a dot
    // (as Qt's QSaveFile, which older copies used, does too), and writes a record file into it:
    // only what holds the start of one is taken for it.
    const QFileInfo file(m_file);
    const QString prefix = file.fileName() + u'.';
    const QByteArray start = FormatRecordBytes({}).left(16);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-kLeftTemporarySeconds);
    const auto plain = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    for (const QFileInfo &entry : QDir(file.path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString name = entry.fileName();
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix) || entry.lastModified() >= old)
            continue;
        const QStringView tail = QStringView(name).mid(prefix.size());
        if (!std::all_of(tail.begin(), tail.end(), plain))
            continue;
        // Opened so that a FIFO put there since the listing cannot make the game wait.
        const QByteArray path = QFile::encodeName(entry.filePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st {};
        QByteArray head(start.size(), Qt::Uninitialized);
        const ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, head.data(), size_t(head.size())) : -1;
        ::close(fd);
        if (got >= 0 && start.startsWith(head.left(got)))
            ::unlink(path.constData());
    }
}

} // namespace tumblo
