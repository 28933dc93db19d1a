// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-level parsing and formatting of the record file.
#include "RecordParse.h"

namespace tumblo {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfFile = '\x1a';

// Header lines, in GBK: "[OrvikTumblo]", "[层数]", "[分数]".
const char kHeader1[] = "[OrvikTumblo]";
const char kHeader2[] = "[\xb2\xe3\xca\xfd]";
const char kHeader5[] = "[\xb7\xd6\xca\xfd]";
const char kAnonymous[] = "\xd8\xfd\xc3\xfb";

} // namespace

QByteArray *RecordLineParser::valueOfLine(int line)
{
    switch (line) {
    case 2: return &m_texts.BestLines;
    case 3: return &m_texts.BestLinesName;
    case 5: return &m_texts.BestScore;
    case 6: return &m_texts.BestScoreName;
    default: return nullptr; // header lines are read and dropped
    }
}

bool RecordLineParser::feed(const char *data, qsizetype size)
{
    qsizetype i = 0;
    while (!m_done && i < size) {
        if (m_afterCr) {
            m_afterCr = false;
            if (data[i] == kLf) {
                ++i;
                continue;
            }
        }
        // Copy the run of plain bytes up to the next CR or end-of-file mark in one go,
        // so a long line costs one append per chunk.
        qsizetype end = i;
        while (end < size && data[end] != kCr && data[end] != kEndOfFile)
            ++end;
        if (QByteArray *value = valueOfLine(m_line))
            value->append(data + i, end - i);
        i = end;
        if (i == size)
            break;
        if (data[i] == kEndOfFile) {
            m_done = true;
            break;
        }
        ++i; // the CR
        m_afterCr = true;
        if (++m_line == kLineCount)
            m_done = true;
    }
    return m_done;
}

RecordTexts ParseRecordBytes(const QByteArray &bytes)
{
    RecordLineParser parser;
    parser.feed(bytes.constData(), bytes.size());
    return parser.texts();
}

QByteArray FormatRecordBytes(const RecordTexts &texts)
{
    QByteArray out;
    for (const QByteArray &line : {QByteArray(kHeader1), QByteArray(kHeader2), texts.BestLines,
                                   texts.BestLinesName, QByteArray(kHeader5), texts.BestScore,
                                   texts.BestScoreName}) {
        out += line;
        out += "\r\n";
    }
    return out;
}

RecordTexts ResetRecordTexts()
{
    return RecordTexts{QByteArrayLiteral("0"), AnonymousName(), QByteArrayLiteral("0"), AnonymousName()};
}

QByteArray AnonymousName()
{
    return QByteArray(kAnonymous);
}

} // namespace tumblo
