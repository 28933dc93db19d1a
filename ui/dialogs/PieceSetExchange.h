// SPDX-License-Identifier: GPL-3.0-or-later
// The piece set command's work: load the dialog from the play state, show it, read the choice back.
#pragma once

#include "Game.h"
#include "PieceSetDialog.h"

class QCheckBox;

// Shows the dialog modally; whatever way it closes, ChosenSet, ChosenTypes and PieceTypeEnabled
// are read back from it. PieceSetBoxes is the play window's list of the dialog's boxes, filled on
// the first call (CheckBoxListPending).
void PieceSetExchange(tumblo::Game &game, TForm2 &Form2,
                      tumblo::Array1<QCheckBox *, tumblo::kTypeCount> &PieceSetBoxes);
