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
    // A key held now and let go of in the windows that follow must hold nothing in the next game.
    LetGo({kVkDown, kVkLeft, kVkRight, kVkCtrl, kVkEnter}, LetGoWay::AtTheEnd);
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    PauseOrResume();
    SpeedButton1->setText(QStringLiteral("开始"));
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
            CheckRecord(m_pieceSetName, game.Lines, game.Score, *m_windows.Form3);
        }
        TakeKeyboardBack();
    }
}

} // namespace tumblo
