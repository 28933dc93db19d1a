// Where the record file lives: beside the program when the player can write there, otherwise in
// the player's own data folder. Decided afresh on every use, so a change of rights is followed.
#pragma once

#include <QString>

namespace tumblo {

// The executable's directory, symlinks resolved, plus "RANKS.INI" (or the test directory's).
QString ProgramRecordFileName();

// "<data folder>/tumblo/RANKS.INI": the data folder is XDG_DATA_HOME when that is an absolute
// path, otherwise "<home>/.local/share"; empty when there is no home either.
QString UserRecordFileName(const QString &xdgDataHome, const QString &home);
// The same, from the environment; the home is HOME, or the password database's when HOME is
// unset or empty.
QString UserRecordFileName();

// The path lies under /usr, where a system install puts the program.
bool InSystemInstall(const QString &path);

// The file can be kept at path: it is not in a system install, its folder can be written (the file
// is replaced through a temporary file beside it), and the file is missing or is a file (links
// followed) that can be both read and written.
bool RecordFileUsableAt(const QString &path);

// Creates the folder and any missing parents, private to the player. True when it exists.
bool MakeRecordFolder(const QString &folder);

} // namespace tumblo
