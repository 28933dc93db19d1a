// SPDX-License-Identifier: GPL-3.0-or-later
// The pairs of record sets the soak writer alternates between; the two of a pair differ in
// length, so a file cut short or mixed shows.
#pragma once

#include "RecordParse.h"

#include <array>
#include <string_view>

namespace tumblo::faults {

// "mixed": one file under a page and one over it; "small": both under a page; "large": both of
// several pages.
inline std::array<RecordTexts, 2> sets(std::string_view pair)
{
    if (pair == "small")
        return {RecordTexts{"1", "Ann", "2", "Bob"}, RecordTexts{"-33", QByteArray(300, 'b'), "444444", "Cy"}};
    if (pair == "large")
        return {RecordTexts{"1111", QByteArray(9000, 'a'), "2222", "Alpha"},
                RecordTexts{"-33", "Bravo", "444444", QByteArray(13000, 'b') + "\xd8\xfd\xc3\xfb"}};
    return {RecordTexts{"1111", QByteArray(3000, 'a'), "2222", "Alpha"},
            RecordTexts{"-33", "Bravo", "444444", QByteArray(5000, 'b') + "\xd8\xfd\xc3\xfb"}};
}

} // namespace tumblo::faults
