// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up values, new game preparation, gravity, row clearing and the player's moves.
#include "Game.h"

#include "Random.h"
#include "WindowOps.h"

#include <algorithm>

namespace tumblo {
namespace {

// Collides treats any non-zero cell as occupied, so this border stops a piece without a separate
// bounds test.
constexpr Byte kWall = 2;

// Integer part of r * n + offset, kept within offset .. offset + n - 1: in doubles the product
// can round up to the next integer when r lies just below 1.
int DrawInRange(double r, int n, int offset)
{
    // With r = 0.5, n = 7 and offset 1 the sum is 4.5, which truncates to 4.
    const int value = static_cast<int>(r * n + offset);
    return std::min(value, offset + n - 1);
}

std::int32_t RowBonus(int fullRows)
{
    // Indexed by the rows cleared by one lock. A piece grid is five rows high, so 5 is the highest
    // index.
    constexpr std::int32_t kBonus[] = {0, 50, 150, 450, 1350, 4050};
    return kBonus[fullRows];
}

} // namespace

void Game::InitStartupState()
{
    BannerTicks = 100;
    CheatMode = 0;
    CodePos = 0;
    CheckBoxListPending = 1;
    for (int t = 1; t <= kTypeCount; ++t)
        ChosenTypes[t] = t <= 7 ? 1 : 0;
    ChosenSet[1] = 1;
    ChosenSet[2] = 0;
    ChosenSet[3] = 0;
    StartLevel = 1;
    StartRows = 0;
    SoftDropInterval = 30;
    Paused = 1;
    DownHeld = 0;
    LeftHeld = 0;
    RightHeld = 0;
    PauseKeyHeld = 0;
    RepeatOn = 0;
}

void Game::FillCatalogue()
{
    // Must run before BuildActiveSet, which copies its shapes and scores from these tables.
    for (int t = 1; t <= kTypeCount; ++t) {
        PieceCatalogue[t] = CatalogueShape(t);
        TypeScores[t] = CatalogueScore(t);
    }
    for (int level = 1; level <= kMaxLevel; ++level)
        LevelIntervals[level] = LevelIntervalOf(level);
    for (int t = 1; t <= kTypeCount; ++t)
        PieceTypeEnabled[t] = t <= 7 ? 1 : 0;
}

// Packs the enabled types into consecutive slots in catalogue order: with types 2, 7 and 9
// enabled, they get slots 1, 2 and 3, and SquareSlot becomes 2.
void Game::BuildActiveSet()
{
    // Slot 0 is never assigned to a type, so without the square in the set Rotate's test matches
    // no packed slot.
    SquareSlot = 0;
    int n = 0;
    for (int t = 1; t <= kTypeCount; ++t) {
        if (PieceTypeEnabled[t] != 1)
            continue;
        ++n;
        ActiveShapes[n] = PieceCatalogue[t];
        ActiveScores[n] = TypeScores[t];
        if (t == kSquareType)
            SquareSlot = static_cast<Byte>(n);
    }
    ActiveCount = static_cast<Byte>(n);
}

// Needs BuildActiveSet first and at least one enabled type, since the range drawn from is
// 1..ActiveCount.
Byte Game::DrawSlot()
{
    return static_cast<Byte>(DrawInRange(m_random->Next(), ActiveCount, 1));
}

void Game::NewGame()
{
    Level = StartLevel;
    LevelInterval = LevelIntervals[Level];
    Score = 0;
    Lines = 0;
    // Tested one after the other: with several flags set the last one wins.
    if (ChosenSet[1])
        m_window->NamePieceSet(kSetSeven);
    if (ChosenSet[2])
        m_window->NamePieceSet(kSetFourteen);
    if (ChosenSet[3])
        m_window->NamePieceSet(kSetCustom);
    BuildActiveSet();
    m_window->ShowCounters();
    GameOver = 0;
    m_window->SetFallInterval(LevelInterval);

    for (int row = 1; row <= BoardGrid::rows; ++row)
        for (int col = 1; col <= BoardGrid::cols; ++col) {
            const bool inWell = row >= kTopWellRow && row <= kBottomWellRow && col >= kLeftWellCol
                                && col <= kRightWellCol;
            Board.at(row, col) = inWell ? 0 : kWall;
        }
    FillStartRows();
    // Taken before any piece is stamped: Collides and StampPiece rely on this board holding no
    // falling piece.
    SettledBoard = Board;

    CurrentSlot = DrawSlot();
    NextSlot = DrawSlot();
    // The first game starts with the piece drawn at start-up, already shown in the preview.
    if (FirstGame != 0)
        PendingSlot = CurrentSlot;
    // The call made with FirstGame set returns before PendingSlot is cleared, so the slot survives
    // until the next call, which plays it and then clears it.
    if (PendingSlot != 0)
        CurrentSlot = PendingSlot;
    CurrentPiece = ActiveShapes[CurrentSlot];
    NextPiece = ActiveShapes[NextSlot];
    m_window->ShowFirstPiece();

    // One row above the entry, unstamped: the first gravity step brings it in.
    PlaceAtSpawn();
    // SpawnY keeps the real entry row, so the first StepDown lands exactly on the spawn position.
    PieceY = static_cast<Byte>(PieceY - 1);

    if (FirstGame != 0) {
        FirstGame = 0;
        GameOver = 1;
        return;
    }
    m_window->MarkPlayRunning();
    m_window->StartLevelBanner();
    m_window->ShowNextPiece();
    m_window->ShowBoard();
    Paused = 0;
    PendingSlot = 0;
    m_window->StartFallTimer();
}

void Game::FillStartRows()
{
    if (StartRows == 0)
        return;
    // With StartRows 3 this is kBottomWellRow - 2, so three rows are filled, the bottom one
    // included.
    const int topRow = kBottomWellRow + 1 - StartRows;
    for (int row = kBottomWellRow; row >= topRow; --row)
        for (int col = kLeftWellCol; col <= kRightWellCol; ++col)
            Board.at(row, col) = m_random->Next() <= 0.8 ? 1 : 0;
    // No start row may be full or empty: flip one random cell of such a row.
    for (int row = kBottomWellRow; row >= topRow; --row) {
        // A row left full would be cleared and scored at the first lock, because ClearFullRows
        // checks the whole well.
        int blocks = 0;
        for (int col = kLeftWellCol; col <= kRightWellCol; ++col)
            blocks += Board.at(row, col) != 0 ? 1 : 0;
        if (blocks == 12 || blocks == 0) {
            const int col = DrawInRange(m_random->Next(), 12, kLeftWellCol);
            Board.at(row, col) = blocks == 12 ? 0 : 1;
        }
    }
}

void Game::PlaceAtSpawn()
{
    // Puts the topmost occupied row of the shape on board row 3: if that is grid row 2, PieceY is
    // 2, and 2 + 2 - 1 = 3. A shape with its first three rows empty would leave PieceY unchanged.
    PieceX = 7;
    for (int i = 1; i <= 3; ++i) {
        bool hasBlock = false;
        for (int j = 1; j <= 5; ++j)
            hasBlock = hasBlock || CurrentPiece.at(i, j) != 0;
        if (hasBlock) {
            PieceY = static_cast<Byte>(4 - i);
            break;
        }
    }
    SpawnX = PieceX;
    SpawnY = PieceY;
}

bool Game::Collides(Byte x, Byte y) const
{
    // Grid cell (1, 1) lies at board cell (y, x). Only occupied cells are looked up on the board,
    // so empty margins of the grid may overlap walls or settled blocks.
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (CurrentPiece.at(i, j) != 0 && SettledBoard.at(y + i - 1, x + j - 1) != 0)
                return true;
    return false;
}

void Game::StampPiece()
{
    // Starting again from the settled board wipes the piece's previous position, so callers need
    // not erase it.
    Board = SettledBoard;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (CurrentPiece.at(i, j) == 1)
                Board.at(PieceY + i - 1, PieceX + j - 1) = 1;
}

void Game::StepDown()
{
    if (!Collides(PieceX, static_cast<Byte>(PieceY + 1))) {
        PieceY = static_cast<Byte>(PieceY + 1);
        StampPiece();
        m_window->ShowBoard();
        return;
    }
    // Blocked where it entered: the game is over and the piece is not locked.
    if (PieceX == SpawnX && PieceY == SpawnY) {
        m_window->EndGame();
        return;
    }
    // Scored before CurrentSlot is replaced below, as the points belong to the piece that just
    // locked.
    Score += ActiveScores[CurrentSlot];
    ClearFullRows();
    m_window->ShowBoard();
    m_window->ShowCounters();
    // Board still carries the stamped piece, so copying it after the clearing is what settles the
    // piece.
    SettledBoard = Board;
    CurrentSlot = NextSlot;
    NextSlot = DrawSlot();
    CurrentPiece = NextPiece;
    NextPiece = ActiveShapes[NextSlot];
    m_window->ShowNextPiece();
    PlaceAtSpawn();
    StampPiece();
    m_window->ShowBoard();
}

void Game::ClearFullRows()
{
    std::array<bool, BoardGrid::rows + 1> full{};
    int n = 0;
    for (int row = kTopWellRow; row <= kBottomWellRow; ++row) {
        bool rowFull = true;
        for (int col = kLeftWellCol; col <= kRightWellCol; ++col)
            rowFull = rowFull && Board.at(row, col) != 0;
        full[row] = rowFull;
        n += rowFull ? 1 : 0;
    }
    for (int row = kTopWellRow; row <= kBottomWellRow; ++row)
        if (full[row])
            m_window->HideWellRow(row);

    const std::int32_t oldLines = Lines;
    Lines += n;
    // Integer division detects crossing a multiple of 30: going from 29 to 31 lines changes 0 to 1
    // and raises the level. At most five rows clear at once, so one step is enough.
    if (oldLines / 30 != Lines / 30) {
        Level = static_cast<Byte>(Level + 1);
        if (Level > kMaxLevel) {
            Level = kMaxLevel;
        } else {
            m_window->SetFallInterval(LevelIntervals[Level]);
            m_window->StartLevelBanner();
        }
    }
    Score += RowBonus(n);

    // Top down, so that the marks of the rows below stay valid.
    for (int r = kTopWellRow; r <= kBottomWellRow; ++r) {
        if (!full[r])
            continue;
        // Whole rows are copied, border included, which leaves the walls intact because they are
        // the same in every well row. The top row has no source, so it is emptied separately.
        for (int k = r; k >= kTopWellRow + 1; --k)
            for (int col = 1; col <= BoardGrid::cols; ++col)
                Board.at(k, col) = Board.at(k - 1, col);
        for (int col = kLeftWellCol; col <= kRightWellCol; ++col)
            Board.at(kTopWellRow, col) = 0;
    }
}

// Does no test of its own: the caller must have checked the target column with Collides.
void Game::MoveTo(Byte x)
{
    PieceX = x;
    StampPiece();
    m_window->ShowBoard();
}

void Game::ShiftPiece()
{
    // With both keys held neither branch runs, so the piece stays where it is.
    if (LeftHeld && !RightHeld && !Collides(static_cast<Byte>(PieceX - 1), PieceY))
        MoveTo(static_cast<Byte>(PieceX - 1));
    if (RightHeld && !LeftHeld && !Collides(static_cast<Byte>(PieceX + 1), PieceY))
        MoveTo(static_cast<Byte>(PieceX + 1));
}

void Game::Rotate(Turn turn)
{
    if (CurrentSlot == SquareSlot)
        return;
    RotateBackup = CurrentPiece;
    // Turns the grid about its centre cell (3, 3). For a clockwise turn, cell (1, 3) takes (3, 1),
    // so the left side becomes the top; anticlockwise it takes (3, 5), the right side.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            RotateScratch.at(r, c) = turn == Turn::Clockwise ? CurrentPiece.at(6 - c, r)
                                                             : CurrentPiece.at(c, 6 - r);
    // Collides reads CurrentPiece, so the turned shape must be in place before the test. Board is
    // stamped only on success, so a blocked turn needs just the shape restored.
    CurrentPiece = RotateScratch;
    if (!Collides(PieceX, PieceY)) {
        StampPiece();
        m_window->ShowBoard();
    } else {
        CurrentPiece = RotateBackup;
    }
}

void Game::RotateClockwise() { Rotate(Turn::Clockwise); }

void Game::RotateAnticlockwise() { Rotate(Turn::Anticlockwise); }

} // namespace tumblo
