// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a game: play stops, the notice shows, and the record check runs once per game.
#include "TForm1.h"

#include "AppWindows.h"
#include "CheckRecord.h"
#include "KeyCarryGuard.h"
#include "KeyCodes.h"
#include "PlayInput.h"
#include "TForm3.h"

#include <QLabel>
#include <QPushButton>

namespace tumblo {

void TForm1::EndGame()
{
    game.DownHeld = 0;
    game.LeftHeld = 0;
    game.RightHeld = 0;
    game.CwHeld = 0;
    game.CcwHeld = 0;
    // Nor does anybody hold them: a key held now and let go of in the windows that follow
    // would otherwise still hold them for the pads in the next game.
    m_input->forget({kVkDown, kVkLeft, kVkRight, kVkCtrl, kVkEnter});
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    PauseOrResume();
    SpeedButton1->setText(QStringLiteral("开始"));
    // The set the game was played with: the notice is about to replace it.
    const QString pieceSetName = Label11->text();
    Label11->setText(QStringLiteral("游戏结束"));
    // Every later tick of Timer1 comes back here; only the first end of a game checks records.
    // Over before the check's windows open, as the button and the notice already say.
    const bool firstEnd = game.GameOver == 0;
    game.GameOver = 1;
    m_ended = true;
    if (firstEnd) {
        Announce(Happening::End);
        {
            const PlayInput::Hold hold(*m_input);
            // The windows come up under the player's hands: a key held or pressed as the game
            // ends must not answer them.
            const KeyCarryGuard::QuietOpening quiet(m_input->keyGuard());
            CheckRecord(pieceSetName, game.Lines, game.Score, *m_windows.Form3);
        }
        TakeKeyboardBack();
    }
}

} // namespace tumblo
