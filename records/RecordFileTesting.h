// SPDX-License-Identifier: GPL-3.0-or-later
// Test seam: points the record file layer at another program directory. Not a setting of the game.
// The player's data folder follows XDG_DATA_HOME, which tests set for themselves.
#pragma once

#include <QString>

namespace tumblo {

// An empty directory puts back the executable's own directory.
void SetRecordDirectoryForTesting(const QString &directory);

} // namespace tumblo
