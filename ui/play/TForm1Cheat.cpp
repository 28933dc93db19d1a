// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden mode: a typed sequence switches it; then letters choose the next piece and digits the level.
#include "TForm1.h"

namespace tumblo {
namespace {

constexpr char kCheatCode[] = "Q MARS DOG";
constexpr int kCheatCodeLength = 10;

// Catalogue type of a piece letter: the alphabet without "p", which stays the pause key.
int PieceTypeOfLetter(char16_t ch)
{
    if (ch < u'a' || ch > u'z' || ch == u'p')
        return 0;
    const int place = ch - u'a' + 1;
    return ch > u'p' ? place - 1 : place;
}

} // namespace

void TForm1::FormKeyPress(QChar Key)
{
    const char16_t ch = Key.unicode();
    // The mode as it was before this character: the one that completes the sequence acts under it.
    if (game.CheatMode == 1) {
        if (const int type = PieceTypeOfLetter(ch)) {
            game.NextPiece = game.PieceCatalogue[type];
            ShowNextPiece();
        }
        if (ch >= u'1' && ch <= u'9') {
            game.Level = static_cast<Byte>(ch - u'0');
            // LevelInterval stays: it is what the end of a soft drop puts back.
            Timer1->setInterval(game.LevelIntervals[game.Level]);
            ShowCounters();
        }
    }
    game.CodePos = static_cast<Byte>(game.CodePos + 1);
    // The character that breaks a run is not tried as the start of a new one.
    if (ch != static_cast<char16_t>(kCheatCode[game.CodePos - 1]))
        game.CodePos = 0;
    if (game.CodePos == kCheatCodeLength) {
        game.CheatMode = static_cast<Byte>(1 - game.CheatMode);
        game.CodePos = 0;
    }
}

} // namespace tumblo
