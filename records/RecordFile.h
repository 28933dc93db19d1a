// The record file "RANKS.INI": its path and the operations that reset, write and read it.
#pragma once

#include "RecordParse.h"

#include <QString>

namespace tumblo {

// Full path of the record file: beside the executable when the player can keep it there,
// otherwise in the player's data folder (see RecordLocation.h). Empty when there is neither.
QString RecordFileName();

// Replaces the file with a fresh one holding "0" and "佚名" for both records.
// Returns false on any failure, leaving the old file as it was.
bool ResetRecordFile();

// Replaces the file with the seven lines holding these texts, written byte for byte.
// Returns false on any failure, leaving the old file as it was.
bool WriteRecordFile(const RecordTexts &texts);

// Reads the four texts. Returns false when the file cannot be opened or read; the texts are then
// left as they were. A short file reads successfully, with empty texts for the missing lines.
bool ReadRecordFile(RecordTexts &texts);

} // namespace tumblo
