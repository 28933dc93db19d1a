// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken forms of the 25 catalogue shapes.
#include "ShapeNames.h"

#include "Catalogue.h"

namespace tumblo {
namespace {

// In catalogue order; each count is that of the shape's blocks.
const char *const kForms[kTypeCount] = {
    "S形, 4格",    "Z形, 4格",   "长条, 4格",   "L形, 4格",   "J形, 4格",
    "T形, 4格",    "方形, 4格",  "U形, 5格",    "十字, 5格",  "短条, 3格",
    "短条, 2格",   "拐角, 3格",  "单块, 1格",   "长L形, 5格", "长J形, 5格",
    "大方形, 9格", "Z形, 5格",   "S形, 5格",    "双横十字, 9格", "梳形, 7格",
    "长条, 5格",   "大十字, 9格", "长十字, 7格", "H形, 7格",   "门形, 7格",
};

} // namespace

QString ShapeFormName(int type)
{
    if (type < 1 || type > kTypeCount)
        return QString();
    return QString::fromUtf8(kForms[type - 1]);
}

} // namespace tumblo
