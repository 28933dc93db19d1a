// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the record file where it is, for a file the player may change in a folder they may not.
#pragma once

#include "RecordLocation.h"

#include <QByteArray>
#include <QString>

namespace tumblo {

// Writes all of bytes from the start of the file open at fd, through interrupted writes.
bool WriteAllAt(int fd, const QByteArray &bytes);

// Overwrites the regular file at path with bytes and checks every step; nothing at path is
// followed. The room for the new bytes is asked for before anything is changed, and a write that
// still fails puts the old bytes back. A write of more than a page, which a kill could leave half
// done, first keeps the old bytes in the player's data folder (see PutBackInterruptedWrite); when
// they cannot be kept there, nothing is written.
// The file is opened in its folder only while that is the one judged.
bool WriteRecordFileInPlace(const QString &path, const QByteArray &bytes, const RecordFolderId &folder);

// Puts back the old bytes of a write in place at path that was killed before it was done, when
// the file still holds what such a write leaves (old and new bytes mixed), and then forgets them.
// Called under the record lock, before the file is read for a change, and on loading.
void PutBackInterruptedWrite(const QString &path);

// True when old bytes kept for the file at path, or their half-written copy, wait to be dealt with.
bool HasInterruptedWrite(const QString &path);

} // namespace tumblo
