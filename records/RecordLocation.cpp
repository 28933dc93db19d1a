// SPDX-License-Identifier: GPL-3.0-or-later
// Where the record file lives, and the folders it needs.
#include "RecordLocation.h"

#include "RecordFileTesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

QString ResolveRecordLinks(const QString &path)
{
    // The folders on the way are taken as the system takes them (their own links followed), so
    // two paths to one file resolve alike. A loop of links ends the walk; what it gives is then
    // no file, and so is never used.
    const auto physical = [](const QString &file) {
        const QFileInfo info(file);
        const QString folder = QFileInfo(info.path()).canonicalFilePath();
        return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                : QDir(folder).filePath(info.fileName());
    };
    QString current = physical(path);
    for (int depth = 0; depth < 40; ++depth) {
        char target[4096];
        const ssize_t size = ::readlink(QFile::encodeName(current).constData(), target, sizeof target);
        if (size <= 0 || size == ssize_t(sizeof target))
            break;
        const QString next = QFile::decodeName(QByteArray(target, size));
        current = physical(QDir::isAbsolutePath(next) ? next : QFileInfo(current).path() + u'/' + next);
    }
    return current;
}

std::optional<RecordWrite> RecordWriteAt(const QString &resolved)
{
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
