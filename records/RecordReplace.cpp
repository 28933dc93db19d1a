// SPDX-License-Identifier: GPL-3.0-or-later
// A new record file written beside the old one and renamed over it.
#include "RecordReplace.h"

#include "RecordInPlace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tumblo {

namespace {

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void adopt(int fd)
    {
        reset();
        m_fd = fd;
    }
    // False when closing reports an error (a write that only failed now).
    bool reset()
    {
        const bool ok = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

// The name a left temporary file is known by (see RecordLock): the file's name, a dot and six
// letters or digits.
QByteArray temporaryName(const QString &fileName)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = QFile::encodeName(fileName) + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

} // namespace

ReplaceOutcome ReplaceRecordFile(const QString &path, const QByteArray &bytes, const RecordFolderId &judged)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const Fd folder(OpenJudgedFolder(info.path(), judged));
    if (!folder.valid())
        return ReplaceOutcome::Failed;

    struct stat old {};
    bool hasOld = false;
    if (const Fd existing(::openat(folder.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        existing.valid()) {
        if (::fstat(existing.get(), &old) != 0 || !S_ISREG(old.st_mode))
            return ReplaceOutcome::Failed;
        hasOld = true;
    } else if (errno != ENOENT) {
        return ReplaceOutcome::Failed; // a link put there since the place was judged, say
    }
    // Only root can give a file away.
    if (hasOld && old.st_uid != ::geteuid() && ::geteuid() != 0)
        return ReplaceOutcome::OwnerNotKept;

    QByteArray temporary;
    Fd file(-1);
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = temporaryName(info.fileName());
        file.adopt(::openat(folder.get(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666));
        if (!file.valid() && errno != EEXIST)
            return ReplaceOutcome::Failed;
    }
    if (!file.valid())
        return ReplaceOutcome::Failed;
    const auto dropTemporary = [&](ReplaceOutcome outcome) {
        file.reset();
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return outcome;
    };

    if (hasOld) {
        struct stat made {};
        if (::fstat(file.get(), &made) != 0)
            return dropTemporary(ReplaceOutcome::Failed);
        // The group too: a shared file keeps the group it is shared with.
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid)
            && ::fchown(file.get(), old.st_uid, old.st_gid) != 0)
            return dropTemporary(ReplaceOutcome::OwnerNotKept);
        if (::fchmod(file.get(), old.st_mode & 07777) != 0)
            return dropTemporary(ReplaceOutcome::OwnerNotKept);
    }
    // A full disk may show only at the sync or the close.
    if (!WriteAllAt(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.reset())
        return dropTemporary(ReplaceOutcome::Failed);
    if (::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0)
        return dropTemporary(ReplaceOutcome::Failed);
    ::fsync(folder.get()); // the rename itself; not every file system can sync a folder
    return ReplaceOutcome::Replaced;
}

} // namespace tumblo
