// SPDX-License-Identifier: GPL-3.0-or-later
// Exchange of the chosen set and types with the piece set dialog.
#include "PieceSetExchange.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace tumblo;

void PieceSetExchange(Game &game, TForm2 &Form2, Array1<QCheckBox *, kTypeCount> &PieceSetBoxes)
{
    if (game.CheckBoxListPending != 0) {
        for (int n = 1; n <= kTypeCount; ++n)
            PieceSetBoxes[n] = Form2.CheckBoxes[n];
    }
    game.CheckBoxListPending = 0;

    // Between openings the controls already show this, so these settings change nothing.
    Form2.RadioButton1->setChecked(game.ChosenSet[1] != 0);
    Form2.RadioButton2->setChecked(game.ChosenSet[2] != 0);
    Form2.RadioButton3->setChecked(game.ChosenSet[3] != 0);
    for (int n = 1; n <= kTypeCount; ++n)
        PieceSetBoxes[n]->setChecked(game.ChosenTypes[n] != 0);

    Form2.exec();

    game.ChosenSet[1] = Form2.RadioButton1->isChecked() ? 1 : 0;
    game.ChosenSet[2] = Form2.RadioButton2->isChecked() ? 1 : 0;
    game.ChosenSet[3] = Form2.RadioButton3->isChecked() ? 1 : 0;
    for (int n = 1; n <= kTypeCount; ++n) {
        game.ChosenTypes[n] = PieceSetBoxes[n]->isChecked() ? 1 : 0;
        game.PieceTypeEnabled[n] = game.ChosenTypes[n] != 0 ? 1 : 0;
    }
}
