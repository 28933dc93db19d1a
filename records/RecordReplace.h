// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing the record file through a new file beside it that takes the old one's owner and mode.
#pragma once

#include "RecordLocation.h"

#include <QByteArray>
#include <QString>

namespace tumblo {

enum class ReplaceOutcome {
    Replaced,
    Failed,      // nothing changed
    OwnerNotKept // the new file could not be given the old one's owner or group: nothing changed
};

// Writes bytes to a new file in the folder of path and renames it over path, after every write
// and the sync were checked. Nothing at path is followed: a link or anything but a regular file
// there fails, and so does a folder that is no longer the one judged. The new file gets the old
// one's owner, group and mode, or is not put in place.
ReplaceOutcome ReplaceRecordFile(const QString &path, const QByteArray &bytes, const RecordFolderId &folder);

} // namespace tumblo
