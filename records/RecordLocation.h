// SPDX-License-Identifier: GPL-3.0-or-later
// Where the record file lives: beside the program when the player can keep it there, otherwise in
// the player's own data folder. Decided afresh on every use, so a change of rights is followed.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct stat;

namespace tumblo {

// The executable's directory, symlinks resolved, plus "RANKS.INI" (or the test directory's).
QString ProgramRecordFileName();

// "<data folder>/tumblo/RANKS.INI": the data folder is XDG_DATA_HOME when that is an absolute
// path, otherwise "<home>/.local/share"; empty when there is no home either.
QString UserRecordFileName(const QString &xdgDataHome, const QString &home);
// The same, from the environment; the home is HOME, or the password database's when HOME is
// unset or empty.
QString UserRecordFileName();

// The path that links at path lead to, as an absolute path with no link left in it; the file there
// may not exist yet. Empty when a link on the way may not be followed (see TrustedLink), leads
// nowhere, or loops: there is then no place for the file.
QString ResolveRecordLinks(const QString &path);

// A link the game follows: it belongs to the player or to root, and, in a folder everyone may
// write that has the sticky bit, to the player or to the folder's owner. Anyone else's link could
// lead the game to write a file of the player's.
bool TrustedLink(const struct stat &link, const QString &folder);

// How a new file replaces the old one at a resolved path.
enum class RecordWrite {
    Replace, // a temporary file in the same folder, renamed over the old one
    InPlace  // the folder cannot be written, the file can: overwritten where it is
};

// The file can be kept at the resolved path, and how: the file is missing or is a regular file
// that can be read and written, and its folder can be written, or, when the file exists, need
// not be. Nothing when the file cannot be kept there, or lies under /usr.
std::optional<RecordWrite> RecordWriteAt(const QString &resolved);

// The path lies under /usr, where a system install puts the program: records are never kept there,
// root's included.
bool InSystemInstall(const QString &path);

// The same for a path whose links are first followed.
bool RecordFileUsableAt(const QString &path);

// A folder as it was when the place was judged (device and inode).
struct RecordFolderId {
    quint64 device = 0;
    quint64 inode = 0;
};
// Nothing when path is no folder.
std::optional<RecordFolderId> RecordFolderIdOf(const QString &folder);

// Opens the folder for writing into with openat, only when it is still the one judged: a link put
// on the way since would lead elsewhere. -1 otherwise.
int OpenJudgedFolder(const QString &folder, const RecordFolderId &judged);

// Creates the folder and any missing parents, private to the player. True when it exists.
bool MakeRecordFolder(const QString &folder);

} // namespace tumblo
