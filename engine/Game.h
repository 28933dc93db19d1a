// SPDX-License-Identifier: GPL-3.0-or-later
// The whole state of play and the rules that change it; knows no window.
#pragma once

#include "Catalogue.h"
#include "Grids.h"

#include <cstdint>

namespace tumblo {

class RandomSource;
class WindowOps;

// Member names follow the game's design so a behaviour can be found by searching for its name.
// Plain data: the play window and the dialogs read and set members directly.
class Game {
public:
    // Boards.
    BoardGrid Board; // the well as shown: settled blocks and the falling piece
    BoardGrid SettledBoard; // the well without the falling piece

    // Tables.
    Array1<PieceGrid, kTypeCount> PieceCatalogue;
    Array1<std::int32_t, kTypeCount> TypeScores;
    Array1<std::uint16_t, kMaxLevel> LevelIntervals; // fall interval of each level, in ms

    // Types in play.
    Array1<Byte, kTypeCount> PieceTypeEnabled; // by catalogue type: in the set played
    Array1<PieceGrid, kTypeCount> ActiveShapes; // by slot 1..ActiveCount: the types in play
    Array1<std::int32_t, kTypeCount> ActiveScores;
    Byte ActiveCount = 0;
    Byte SquareSlot = 0; // the slot of the square, which never turns

    // Falling piece and next piece.
    PieceGrid CurrentPiece;
    PieceGrid NextPiece;
    Byte CurrentSlot = 0;
    Byte NextSlot = 0;
    Byte PieceX = 0;
    Byte PieceY = 0;
    Byte SpawnX = 0; // where the piece entered: a piece locked there ends the game
    Byte SpawnY = 0;
    PieceGrid RotateBackup; // the piece before a turn, put back if the turn is blocked
    PieceGrid RotateScratch; // the turned piece being built
    Byte FirstGame = 0; // until the first game: it starts with the piece shown at start-up
    Byte PendingSlot = 0; // that piece's slot

    // Counters.
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    Byte Level = 0;
    Byte StartLevel = 0;
    Byte StartRows = 0; // rows of rubble a game starts with
    std::uint16_t LevelInterval = 0;
    Byte GameOver = 0;

    // Play control, kept here so that the whole state of play is in one place.
    Byte Paused = 0; // play is not running: before a game, paused, or over
    Byte DownHeld = 0; // the *Held flags: the key is held; a second press does nothing
    Byte LeftHeld = 0;
    Byte RightHeld = 0;
    Byte CwHeld = 0; // Ctrl or Insert
    Byte CcwHeld = 0; // Enter or Delete
    Byte PauseKeyHeld = 0;
    Byte RepeatOn = 0; // Left or Right held: Timer2 repeats the move
    Byte JustShifted = 0; // the press moved the piece: the repeat's first tick does not
    std::uint16_t SoftDropInterval = 0; // fall interval while Down is held, in ms
    Byte BannerTicks = 0; // Timer4's ticks of the level banner; 100 when none is up
    Byte CheatMode = 0; // the hidden mode
    Byte CodePos = 0; // letters of its code typed so far
    Array1<Byte, kTypeCount> ChosenTypes; // the piece set dialog's boxes
    Array1<Byte, 3> ChosenSet; // its three sets: seven shapes, fourteen, chosen by hand
    Byte CheckBoxListPending = 0; // its boxes are still to be filled in
    Array1<Byte, 2> TimersBeforeDialog; // Timer1 and Timer2 running as a dialog opened

    // The window operations and the random source; both must be attached before any operation runs.
    void Attach(WindowOps *window, RandomSource *random)
    {
        m_window = window;
        m_random = random;
    }

    // Start-up values, as the play window's creation sets them. The window does its own part
    // (seeding, timers, layout) between InitStartupState and FillCatalogue, and sets FirstGame.
    void InitStartupState();
    void FillCatalogue();

    void BuildActiveSet();
    void NewGame();
    void FillStartRows();
    void PlaceAtSpawn();
    bool Collides(Byte x, Byte y) const;
    void StampPiece();
    void StepDown();
    void ClearFullRows();
    void ShiftPiece();
    void RotateClockwise();
    void RotateAnticlockwise();

    // A slot 1..ActiveCount from one draw.
    Byte DrawSlot();

private:
    enum class Turn { Clockwise, Anticlockwise };
    void Rotate(Turn turn);
    void MoveTo(Byte x);

    WindowOps *m_window = nullptr;
    RandomSource *m_random = nullptr;
};

// The names of the three piece sets (seven shapes, fourteen shapes, chosen by hand), UTF-8.
inline constexpr const char *kSetSeven = "任天堂型";
inline constexpr const char *kSetFourteen = "手掌机型";
inline constexpr const char *kSetCustom = "自定义型";

} // namespace tumblo
