// Test seam: points the record file layer at another directory. Not a setting of the game.
#pragma once

#include <QString>

namespace tumblo {

// An empty directory puts back the executable's own directory.
void SetRecordDirectoryForTesting(const QString &directory);

} // namespace tumblo
