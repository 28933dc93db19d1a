// SPDX-License-Identifier: GPL-3.0-or-later
// Words for each catalogue shape, for screen readers: its form and its number of blocks.
#pragma once

#include <QString>

namespace tumblo {

// A few words of shape type's form ending with its block count, such as "T形, 4格" (type 1..25).
QString ShapeFormName(int type);

} // namespace tumblo
