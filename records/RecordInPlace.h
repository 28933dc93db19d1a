// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the record file where it is, for a file the player may change in a folder they may not.
#pragma once

#include <QByteArray>
#include <QString>

namespace tumblo {

// Overwrites the regular file at path with bytes and checks every step. The room for the new
// bytes is asked for before anything is changed, and a write that still fails puts the old bytes
// back, so the old records stay readable wherever the file system lets them.
bool WriteRecordFileInPlace(const QString &path, const QByteArray &bytes);

} // namespace tumblo
