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
    BoardGrid Board;
    BoardGrid SettledBoard;

    // Tables.
    Array1<PieceGrid, kTypeCount> PieceCatalogue;
    Array1<std::int32_t, kTypeCount> TypeScores;
    Array1<std::uint16_t, kMaxLevel> LevelIntervals;

    // Types in play.
    Array1<Byte, kTypeCount> PieceTypeEnabled;
    Array1<PieceGrid, kTypeCount> ActiveShapes;
    Array1<std::int32_t, kTypeCount> ActiveScores;
    Byte ActiveCount = 0;
    Byte SquareSlot = 0;

    // Falling piece and next piece.
    PieceGrid CurrentPiece;
    PieceGrid NextPiece;
    Byte CurrentSlot = 0;
    Byte NextSlot = 0;
    Byte PieceX = 0;
    Byte PieceY = 0;
    Byte SpawnX = 0;
    Byte SpawnY = 0;
    PieceGrid RotateBackup;
    PieceGrid RotateScratch;
    Byte FirstGame = 0;
    Byte PendingSlot = 0;

    // Counters.
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    Byte Level = 0;
    Byte StartLevel = 0;
    Byte StartRows = 0;
    std::uint16_t LevelInterval = 0;
    Byte GameOver = 0;

    // Play control, kept here so that the whole state of play is in one place.
    Byte Paused = 0;
    Byte DownHeld = 0;
    Byte LeftHeld = 0;
    Byte RightHeld = 0;
    Byte CwHeld = 0;
    Byte CcwHeld = 0;
    Byte PauseKeyHeld = 0;
    Byte RepeatOn = 0;
    Byte JustShifted = 0;
    std::uint16_t SoftDropInterval = 0;
    Byte BannerTicks = 0;
    Byte CheatMode = 0;
    Byte CodePos = 0;
    Array1<Byte, kTypeCount> ChosenTypes;
    Array1<Byte, 3> ChosenSet;
    Byte CheckBoxListPending = 0;
    Array1<Byte, 2> TimersBeforeDialog;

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
