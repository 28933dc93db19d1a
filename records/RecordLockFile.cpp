// SPDX-License-Identifier: GPL-3.0-or-later
// Making, judging and removing the record lock file, with opens that can neither wait nor follow.
#include "RecordLockFile.h"

#include "RecordLocation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tumblo {

namespace {

// As QLockFile: a lock this old whose file nobody holds locked is left over, whoever made it.
constexpr qint64 kStaleLockSeconds = 30;

QString processName(qint64 pid)
{
    char target[4096];
    const QByteArray exe = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t size = ::readlink(exe.constData(), target, sizeof target);
    if (size <= 0 || size == ssize_t(sizeof target))
        return {};
    return QFileInfo(QFile::decodeName(QByteArray(target, size))).fileName();
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the copy that made the lock with these contents is gone. Another machine's lock
// only that machine can judge; one that does not name its process yet may be just being made.
bool ownerGone(const QByteArray &contents, const struct stat &st)
{
    const QList<QByteArray> lines = contents.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    const bool old = QDateTime::fromSecsSinceEpoch(st.st_mtime).secsTo(QDateTime::currentDateTime()) > kStaleLockSeconds;
    if (!ok || pid <= 0)
        return old;
    const QString host = QString::fromUtf8(lines.value(2));
    bool sameHost = host.isEmpty() || host == QSysInfo::machineHostName();
    if (const QByteArray hostId = lines.value(3), ours = QSysInfo::machineUniqueId(); !hostId.isEmpty() && !ours.isEmpty())
        sameHost = hostId == ours;
    if (!sameHost)
        return old;
    if (const QByteArray boot = lines.value(4); !boot.isEmpty() && boot != QSysInfo::bootUniqueId())
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    const QString running = processName(pid);
    const QString made = QFileInfo(QString::fromUtf8(lines.value(1))).fileName();
    return (!running.isEmpty() && !made.isEmpty() && running != made) || old;
}

int openNoWait(const QString &path, int access)
{
    return ::open(QFile::encodeName(path).constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

} // namespace

QByteArray RecordLockFile::contents()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return QByteArray::number(pid) + '\n' + processName(pid).toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8()
        + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

RecordLockFile::~RecordLockFile()
{
    if (m_fd < 0)
        return;
    // Only the file this copy made: another copy may have judged it left over and made its own.
    struct stat mine {}, there {};
    if (::fstat(m_fd, &mine) == 0 && ::lstat(QFile::encodeName(m_path).constData(), &there) == 0 && sameFile(mine, there))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

RecordLockFile::Take RecordLockFile::tryTake()
{
    if (m_fd >= 0)
        return Take::Held;
    for (int round = 0; round < 2; ++round) {
        // O_EXCL makes only a new file: nothing already there, a link included, is opened.
        const int fd = ::open(QFile::encodeName(m_path).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                return Take::Unusable;
            if (errno != EEXIST)
                return Take::NoRoom;
            if (const Take taken = takeOver(); taken != Take::Held)
                return taken;
            continue; // the left lock went: make ours
        }
        // Held locked while it exists, so that no copy takes it for left over.
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        const QByteArray text = contents();
        if (::write(fd, text.constData(), size_t(text.size())) != ssize_t(text.size())) {
            ::unlink(QFile::encodeName(m_path).constData());
            ::close(fd);
            return Take::NoRoom;
        }
        (void)::fdatasync(fd);
        m_fd = fd;
        return Take::Held;
    }
    return Take::Busy;
}

// Judges the lock another copy made; Held means it was left over and is gone now.
RecordLockFile::Take RecordLockFile::takeOver()
{
    struct stat st {};
    if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0)
        return errno == ENOENT ? Take::Busy : Take::Unusable;
    // A link there is read where it leads only when the player may follow it.
    const QString real = S_ISLNK(st.st_mode) ? ResolveRecordLinks(m_path) : m_path;
    if (real.isEmpty())
        return Take::Unusable;
    const int fd = openNoWait(real, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT ? Take::Busy : Take::Unusable;
    QByteArray text(4096, Qt::Uninitialized);
    const ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, text.data(), size_t(text.size())) : -1;
    ::close(fd);
    if (got < 0)
        return Take::Unusable; // a FIFO, a socket, a device or a folder: never a lock
    text.truncate(got);
    if (!ownerGone(text, st))
        return Take::Busy;

    // As QLockFile removes a left lock: only while nobody holds it locked.
    const int remove = openNoWait(real, O_WRONLY);
    if (remove < 0)
        return errno == ENOENT ? Take::Busy : Take::Unusable;
    Take taken = Take::Unusable;
    struct stat locked {};
    if (::flock(remove, LOCK_EX | LOCK_NB) != 0) {
        taken = Take::Busy;
    } else if (::fstat(remove, &locked) == 0 && sameFile(locked, st)) {
        if (::unlink(QFile::encodeName(m_path).constData()) == 0)
            taken = Take::Held;
        else if (errno == ENOENT)
            taken = Take::Busy;
    }
    ::close(remove);
    return taken;
}

} // namespace tumblo
