// SPDX-License-Identifier: GPL-3.0-or-later
// The start settings command's work: load the dialog from the play state, show it, read it back.
#pragma once

#include "Game.h"
#include "StartSettingsDialog.h"

// Shows the dialog modally; whatever way it closes, StartRows and StartLevel are read back from it.
void StartSettingsExchange(tumblo::Game &game, TBtnBottomDlg &BtnBottomDlg);
