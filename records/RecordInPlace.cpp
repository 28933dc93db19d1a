// SPDX-License-Identifier: GPL-3.0-or-later
// In-place writing of the record file: reserve, overwrite, cut to length, sync.
#include "RecordInPlace.h"

#include "RecordFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tumblo {

namespace {

bool writeAllAt(int fd, const QByteArray &bytes)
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

bool putBytes(int fd, const QByteArray &bytes)
{
    return writeAllAt(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

} // namespace

bool WriteRecordFileInPlace(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxRecordFileBytes;
    QByteArray old;
    if (ok) {
        old.resize(qsizetype(st.st_size));
        ok = ::pread(fd, old.data(), size_t(old.size()), 0) == ssize_t(old.size());
    }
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
    if (ok && !putBytes(fd, bytes)) {
        (void)putBytes(fd, old);
        ok = false;
    }
    ::close(fd);
    return ok;
}

} // namespace tumblo
