// SPDX-License-Identifier: GPL-3.0-or-later
// The record file "RANKS.INI": its path and the operations that reset, write and read it.
#pragma once

#include "RecordLocation.h"
#include "RecordParse.h"

#include <QString>

#include <optional>

namespace tumblo {

// Full path of the record file, links resolved: beside the executable when the player can keep
// it there, otherwise in the player's data folder (see RecordLocation.h). Empty when there is
// neither.
QString RecordFileName();

// Replaces the file with a fresh one holding "0" and "佚名" for both records.
// Returns false on any failure, leaving the old file as it was.
bool ResetRecordFile();

// Replaces the file with the seven lines holding these texts, written byte for byte.
// Returns false on any failure, leaving the old file as it was.
bool WriteRecordFile(const RecordTexts &texts);

// Reads the four texts. Returns false when the file cannot be opened or read, or is no regular
// file; the texts are then left as they were. A short file reads successfully, with empty texts
// for the missing lines.
bool ReadRecordFile(RecordTexts &texts);

// Where one change reads, locks and writes: found once, so that all three meet the same file.
struct RecordPlace {
    QString file;                     // links resolved; empty when there is no place at all
    std::optional<RecordWrite> write; // how it can be written; nothing when it cannot
    QString starting;                 // the program's file, read until the player has their own
    RecordFolderId folder;            // the file's folder as judged, when it can be written
};

enum class PlaceFor { Reading, Writing };
// For writing, the player's data folder is made when the records go there.
RecordPlace CurrentRecordPlace(PlaceFor use);

// As ReadRecordFile; lines, when given, gets the number of complete lines read.
bool ReadRecordFileAt(const RecordPlace &place, RecordTexts &texts, int *lines = nullptr);

// As WriteRecordFile.
bool WriteRecordFileAt(const RecordPlace &place, const RecordTexts &texts);

// The most bytes read from a record file: far more than the game ever writes, so that a huge
// file costs a bounded read.
constexpr qint64 kMaxRecordFileBytes = 4 * 1024 * 1024;

} // namespace tumblo
