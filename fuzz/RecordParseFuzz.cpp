// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the record file reader's byte parser: no crash, no leak, and the same lines however
// the bytes arrive; what it reads must be written back and read again unchanged.
#include "RecordParse.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool holdsLineEnd(const QByteArray &text)
{
    return text.contains('\r') || text.contains('\x1a');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tumblo;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RecordTexts whole = ParseRecordBytes(bytes);
    for (const QByteArray *text : {&whole.BestLines, &whole.BestLinesName, &whole.BestScore, &whole.BestScoreName})
        require(!holdsLineEnd(*text) && text->size() <= bytes.size());

    // Read in two pieces, split where the first byte says, as the file reader's chunks would.
    const qsizetype split = size ? qsizetype(data[0] * size / 256) : 0;
    RecordLineParser pieces;
    pieces.feed(bytes.constData(), split);
    pieces.feed(bytes.constData() + split, bytes.size() - split);
    require(pieces.texts() == whole);

    // Byte by byte, for inputs small enough to keep the run fast.
    if (size <= 512) {
        RecordLineParser single;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            single.feed(bytes.constData() + i, 1);
        require(single.texts() == whole);
    }

    require(ParseRecordBytes(FormatRecordBytes(whole)) == whole);
    return 0;
}
