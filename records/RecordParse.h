// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-level parsing and formatting of the record file: pure functions over bytes, no file access.
#pragma once

#include <QByteArray>

namespace tumblo {

// The four record texts, always in this order. Bytes as stored (GBK), never converted.
struct RecordTexts {
    QByteArray BestLines;
    QByteArray BestLinesName;
    QByteArray BestScore;
    QByteArray BestScoreName;

    friend bool operator==(const RecordTexts &, const RecordTexts &) = default;
};

// Reads the seven lines incrementally, so a file can be read in chunks and only as far as needed.
// Only CR ends a line (an LF right behind it is part of the line end); a lone LF is text;
// 0x1A ends the file; lines after the seventh are not read.
class RecordLineParser
{
public:
    static constexpr int kLineCount = 7;

    // Consumes bytes; returns true once nothing more is needed (seven lines or end-of-file mark).
    bool feed(const char *data, qsizetype size);
    bool done() const { return m_done; }
    // What was read so far; lines not yet reached are empty.
    const RecordTexts &texts() const { return m_texts; }
    // Complete lines so far (0 to 7); a line cut off by the end of the input is not counted.
    int completeLines() const { return m_line; }

private:
    QByteArray *valueOfLine(int line);

    RecordTexts m_texts;
    int m_line = 0;          // index of the line being read, 0-based
    bool m_afterCr = false;  // the last byte ended a line, so an LF now belongs to that line end
    bool m_done = false;
};

// Parses a whole file's bytes.
RecordTexts ParseRecordBytes(const QByteArray &bytes);

// The exact bytes of a record file holding these texts: seven lines, each ended by CR LF.
QByteArray FormatRecordBytes(const RecordTexts &texts);

// The texts of a fresh file: "0" and "佚名" for both records.
RecordTexts ResetRecordTexts();

// "佚名" in GBK: the holder who gave no name.
QByteArray AnonymousName();

} // namespace tumblo
