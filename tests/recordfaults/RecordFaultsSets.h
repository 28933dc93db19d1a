// SPDX-License-Identifier: GPL-3.0-or-later
// The two record sets the soak writer alternates between; of different lengths, so a file cut
// short or mixed shows.
#pragma once

#include "RecordParse.h"

namespace tumblo::faults {

inline RecordTexts setA()
{
    return {"1111", QByteArray(3000, 'a'), "2222", "Alpha"};
}

inline RecordTexts setB()
{
    return {"-33", "Bravo", "444444", QByteArray(5000, 'b') + "\xd8\xfd\xc3\xfb"};
}

} // namespace tumblo::faults
