// SPDX-License-Identifier: GPL-3.0-or-later
// In-place writing of the record file: keep the old bytes, reserve, overwrite, cut to length, sync.
#include "RecordInPlace.h"

#include "RecordFile.h"
#include "RecordLocation.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tumblo {

namespace {

constexpr char kUndoMagic[] = "TumbloUndo1\n";

bool putBytes(int fd, const QByteArray &bytes)
{
    return WriteAllAt(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

bool readAll(int fd, qsizetype size, QByteArray &bytes)
{
    bytes.resize(size);
    return ::pread(fd, bytes.data(), size_t(size), 0) == ssize_t(size);
}

// Only a regular file of one name, never through a link; O_NONBLOCK so that nothing can wait.
int openFile(const QString &path, int access)
{
    return ::open(QFile::encodeName(path).constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// Where the old bytes of a write in place to this file wait, in the player's data folder: named
// after the file's device and inode, so that each shared file has its own.
QString undoPath(const struct stat &file)
{
    const QString name = UserRecordFileName();
    const QString user = name.isEmpty() ? QString() : ResolveRecordLinks(name);
    if (user.isEmpty())
        return {};
    return QFileInfo(user).path() + QStringLiteral("/undo-%1-%2").arg(quint64(file.st_dev)).arg(quint64(file.st_ino));
}

// A write of one page at offset 0 is whole or not done at all when the writer is killed; what is
// left past the new seventh line (old lines, or the zeros of the room reserved) is never read.
bool needsUndo(qsizetype oldSize, qsizetype newSize)
{
    return std::max(oldSize, newSize) > ::sysconf(_SC_PAGESIZE);
}

// The old and the new bytes, written whole and synced before the file is touched.
bool keepUndo(const QString &path, const QByteArray &old, const QByteArray &bytes)
{
    if (path.isEmpty() || !MakeRecordFolder(QFileInfo(path).path()))
        return false;
    const QByteArray content = kUndoMagic + QByteArray::number(old.size()) + ' ' + QByteArray::number(bytes.size())
        + '\n' + old + bytes;
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".new"));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = WriteAllAt(fd, content) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool readUndo(const QString &path, QByteArray &old, QByteArray &bytes)
{
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st {};
    QByteArray all;
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 3 * kMaxRecordFileBytes
        && readAll(fd, qsizetype(st.st_size), all);
    ::close(fd);
    if (!read)
        return false;
    const qsizetype header = all.indexOf('\n', qsizetype(sizeof kUndoMagic - 1));
    if (!all.startsWith(kUndoMagic) || header < 0)
        return false;
    const QList<QByteArray> sizes = all.mid(sizeof kUndoMagic - 1, header - qsizetype(sizeof kUndoMagic - 1)).split(' ');
    bool okOld = false, okNew = false;
    const qsizetype oldSize = sizes.value(0).toLongLong(&okOld), newSize = sizes.value(1).toLongLong(&okNew);
    if (!okOld || !okNew || oldSize < 0 || newSize < 0 || all.size() != header + 1 + oldSize + newSize)
        return false;
    old = all.mid(header + 1, oldSize);
    bytes = all.mid(header + 1 + oldSize);
    return true;
}

// What a killed write leaves: each byte the old one, the new one, or a zero of the reserved room,
// and the file no longer than the longer of the two. Anything else was written since, whole.
bool leftByAKilledWrite(const QByteArray &now, const QByteArray &old, const QByteArray &bytes)
{
    if (now == bytes || now.size() > std::max(old.size(), bytes.size()))
        return false;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const char c = now[i];
        if (c != 0 && (i >= old.size() || c != old[i]) && (i >= bytes.size() || c != bytes[i]))
            return false;
    }
    return true;
}

} // namespace

bool WriteAllAt(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

bool WriteRecordFileInPlace(const QString &path, const QByteArray &bytes, const RecordFolderId &judged)
{
    PutBackInterruptedWrite(path);
    const int folder = OpenJudgedFolder(QFileInfo(path).path(), judged);
    if (folder < 0)
        return false;
    const int fd = ::openat(folder, QFile::encodeName(QFileInfo(path).fileName()).constData(),
                            O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    ::close(folder);
    if (fd < 0)
        return false;
    struct stat st {};
    // A file of several names could be another of the player's files under this one.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size <= kMaxRecordFileBytes;
    QByteArray old;
    if (ok)
        ok = readAll(fd, qsizetype(st.st_size), old);
    const QString undo = ok && needsUndo(old.size(), bytes.size()) ? undoPath(st) : QString();
    if (ok && needsUndo(old.size(), bytes.size()))
        ok = keepUndo(undo, old, bytes);
    // Room for the longer text first: a full disk then fails here, with nothing changed. A file
    // system that cannot reserve room is written all the same.
    if (ok && bytes.size() > old.size()) {
        const int error = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            ok = false;
            const bool cut = ::ftruncate(fd, off_t(old.size())) == 0; // whatever was added goes
            Q_UNUSED(cut);
        }
    }
    bool settled = true; // the file holds the old or the new bytes, synced
    if (ok && !putBytes(fd, bytes)) {
        settled = putBytes(fd, old);
        ok = false;
    }
    ::close(fd);
    // Kept until the file is settled; otherwise left to be put back.
    if (!undo.isEmpty() && settled)
        ::unlink(QFile::encodeName(undo).constData());
    return ok;
}

void PutBackInterruptedWrite(const QString &path)
{
    const int fd = openFile(path, O_RDWR);
    if (fd < 0)
        return;
    struct stat st {};
    QByteArray now, old, bytes;
    const QString undo = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? undoPath(st) : QString();
    if (!undo.isEmpty() && readUndo(undo, old, bytes) && st.st_size <= kMaxRecordFileBytes
        && readAll(fd, qsizetype(st.st_size), now)) {
        // Put back until synced; a kill meanwhile leaves the same to do again.
        if (!leftByAKilledWrite(now, old, bytes) || putBytes(fd, old))
            ::unlink(QFile::encodeName(undo).constData());
    }
    // The kept bytes of a write killed before it began, half written themselves.
    if (!undo.isEmpty())
        ::unlink(QFile::encodeName(undo + QStringLiteral(".new")).constData());
    ::close(fd);
}

bool HasInterruptedWrite(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const QString undo = undoPath(st);
    // The kept bytes' own half-written file counts too, so that it goes with the next load.
    return !undo.isEmpty()
        && (::access(QFile::encodeName(undo).constData(), F_OK) == 0
            || ::access(QFile::encodeName(undo + QStringLiteral(".new")).constData(), F_OK) == 0);
}

} // namespace tumblo
