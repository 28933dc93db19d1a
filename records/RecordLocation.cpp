// SPDX-License-Identifier: GPL-3.0-or-later
// Where the record file lives, and the folders it needs.
#include "RecordLocation.h"

#include "RecordFileTesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tumblo {

namespace {

QString &testDirectory()
{
    static QString directory;
    return directory;
}

// The player's rights, as opening and renaming will meet them (read-only mounts included):
// 0 when granted, otherwise the reason. The game is never setuid, so real and effective ids agree.
int accessError(const QString &path, int mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::access(name.constData(), mode) == 0 ? 0 : errno;
}

// HOME, or when that is unset or empty the player's home in the password database; empty when
// neither gives one.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

} // namespace

void SetRecordDirectoryForTesting(const QString &directory)
{
    testDirectory() = directory;
}

QString ProgramRecordFileName()
{
    QString directory = testDirectory();
    if (directory.isEmpty()) {
        directory = QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
        if (directory.isEmpty())
            directory = QCoreApplication::applicationDirPath();
    }
    return QDir(directory).filePath(QStringLiteral("RANKS.INI"));
}

QString UserRecordFileName(const QString &xdgDataHome, const QString &home)
{
    QString dataFolder;
    if (!xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome))
        dataFolder = xdgDataHome;
    else if (!home.isEmpty())
        dataFolder = home + QStringLiteral("/.local/share");
    else
        return QString();
    return QDir::cleanPath(dataFolder + QStringLiteral("/tumblo/RANKS.INI"));
}

QString UserRecordFileName()
{
    return UserRecordFileName(qEnvironmentVariable("XDG_DATA_HOME"), homeFolder());
}

bool TrustedLink(const struct stat &link, const QString &folder)
{
    const uid_t player = ::geteuid();
    if (link.st_uid != player && link.st_uid != 0)
        return false;
    // The kernel's rule for a shared folder with the sticky bit: there a link is followed only by
    // its owner, or when it belongs to the folder's owner. Kept here, where the game reads links
    // itself, whether or not the kernel is set to enforce it.
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    const bool sharedSticky = (st.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !sharedSticky || link.st_uid == player || link.st_uid == st.st_uid;
}

QString ResolveRecordLinks(const QString &path)
{
    // Walked a name at a time, as the system walks it, so that every link on the way, in the
    // folders too, is judged before it is followed.
    QStringList todo = QFileInfo(path).absoluteFilePath().split(u'/', Qt::SkipEmptyParts);
    QString done; // resolved so far, no links in it; empty for the root
    int links = 0;
    qsizetype insideLink = -1; // while todo is at least this long, a link's target is being walked
    while (!todo.isEmpty()) {
        const QString part = todo.takeFirst();
        if (insideLink >= 0 && todo.size() < insideLink)
            insideLink = -1;
        if (part == u'.')
            continue;
        if (part == QLatin1String("..")) {
            done = done.left(std::max<qsizetype>(0, done.lastIndexOf(u'/')));
            continue;
        }
        const QString next = done + u'/' + part;
        struct stat st {};
        if (::lstat(QFile::encodeName(next).constData(), &st) != 0) {
            // A link to nothing is never followed: the file would be made wherever it points.
            if (errno != ENOENT || insideLink >= 0)
                return {};
            todo.prepend(part);
            return QDir::cleanPath(done + u'/' + todo.join(u'/'));
        }
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            continue;
        }
        if (++links > 40 || !TrustedLink(st, done.isEmpty() ? QStringLiteral("/") : done))
            return {};
        char target[4096];
        const ssize_t size = ::readlink(QFile::encodeName(next).constData(), target, sizeof target);
        if (size <= 0 || size == ssize_t(sizeof target))
            return {};
        const QString to = QFile::decodeName(QByteArray(target, size));
        if (insideLink < 0)
            insideLink = todo.size();
        todo = to.split(u'/', Qt::SkipEmptyParts) + todo;
        if (to.startsWith(u'/'))
            done.clear();
    }
    return done.isEmpty() ? QStringLiteral("/") : done;
}

std::optional<RecordWrite> RecordWriteAt(const QString &resolved)
{
    // No place: a link on the way that is not to be followed.
    if (resolved.isEmpty())
        return std::nullopt;
    // The package manager owns everything under /usr: a file written there, even by root who may,
    // belongs to no package and outlives its removal. A link there to a file elsewhere is followed.
    if (InSystemInstall(resolved))
        return std::nullopt;
    const bool folderWritable = accessError(QFileInfo(resolved).path(), W_OK | X_OK) == 0;
    // Errors other than a missing file (a loop of links, say) count as unusable.
    if (const int error = accessError(resolved, F_OK)) {
        if (error == ENOENT && folderWritable)
            return RecordWrite::Replace;
        return std::nullopt;
    }
    // A folder or a device in the file's place holds no records.
    struct stat st {};
    if (::stat(QFile::encodeName(resolved).constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || accessError(resolved, R_OK | W_OK) != 0)
        return std::nullopt;
    // In a shared folder with the sticky bit, only the file's owner may rename over it.
    struct stat folder {};
    const bool othersInSticky = ::geteuid() != 0 && st.st_uid != ::geteuid()
        && ::stat(QFile::encodeName(QFileInfo(resolved).path()).constData(), &folder) == 0
        && (folder.st_mode & S_ISVTX) && folder.st_uid != ::geteuid();
    return folderWritable && !othersInSticky ? RecordWrite::Replace : RecordWrite::InPlace;
}

bool InSystemInstall(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/usr") || clean.startsWith(QLatin1String("/usr/"));
}

bool RecordFileUsableAt(const QString &path)
{
    return RecordWriteAt(ResolveRecordLinks(path)).has_value();
}

std::optional<RecordFolderId> RecordFolderIdOf(const QString &folder)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return RecordFolderId{quint64(st.st_dev), quint64(st.st_ino)};
}

int OpenJudgedFolder(const QString &folder, const RecordFolderId &judged)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && quint64(st.st_dev) == judged.device && quint64(st.st_ino) == judged.inode)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool MakeRecordFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).path();
    if (parent == path || !MakeRecordFolder(parent))
        return false;
    // Records are the player's own business: 0700, as for a freshly made data folder.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return true;
    return errno == EEXIST && QFileInfo(path).isDir();
}

} // namespace tumblo
