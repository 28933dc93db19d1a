// SPDX-License-Identifier: GPL-3.0-or-later
// Exchange of StartRows and StartLevel with the start settings dialog.
#include "StartSettingsExchange.h"

#include <QScrollBar>

void StartSettingsExchange(tumblo::Game &game, TBtnBottomDlg &BtnBottomDlg)
{
    BtnBottomDlg.ScrollBar1->setValue(game.StartRows);
    BtnBottomDlg.ScrollBar2->setValue(game.StartLevel);
    BtnBottomDlg.exec();
    // The bars clamp to 0..20 and 1..9, so both fit their bytes.
    game.StartLevel = static_cast<tumblo::Byte>(BtnBottomDlg.ScrollBar2->value());
    game.StartRows = static_cast<tumblo::Byte>(BtnBottomDlg.ScrollBar1->value());
}
