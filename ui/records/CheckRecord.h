// SPDX-License-Identifier: GPL-3.0-or-later
// The record check at the end of a game: compare, ask for a name, store, then show the records.
#pragma once

#include <QString>

#include <cstdint>

namespace tumblo {

class TForm3;

// Runs once per game, from EndGame, with the piece set name the ended game was played with.
// Games of the custom set never enter the records. After the name box, what was beaten is stored
// over the file as it then is (see StoreBeatenRecords). Returns when the records dialog closes
// (or at once when the file can be neither read nor created).
void CheckRecord(const QString &pieceSetName, std::int32_t Lines, std::int32_t Score, TForm3 &Form3);

} // namespace tumblo
