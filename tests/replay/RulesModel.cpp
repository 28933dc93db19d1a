// SPDX-License-Identifier: GPL-3.0-or-later
// The cross-check model of the rules: new game, start rows, gravity, clearing, moves and turns.
#include "RulesModel.h"

#include <cmath>
#include <stdexcept>

namespace model {

namespace {

// Plays the game on 1-based grids and records each window operation as a JSON line in out. NewGame
// builds the slot list, the walls and the start rows and picks two pieces; after that StepDown,
// Shift and Turn test the piece against SettledBoard and repaint Board through stamp(). Random
// numbers are taken from the front of queue, so the order of draws is part of the behaviour and
// must not change. A draw from an empty queue throws midway and leaves the changes made so far in
// place. This table gives the bonus by number of rows cleared at once.
const int kBonus[6] = {0, 50, 150, 450, 1350, 4050};

} // namespace

// Row-major storage with 1-based indices: in a grid 16 columns wide, cell (2, 3) is element 18.
int &Cells::at(int r, int c)
{
    if (r < 1 || r > rows || c < 1 || c > cols)
        throw std::out_of_range("cell outside the grid");
    return v[static_cast<std::size_t>((r - 1) * cols + (c - 1))];
}

int Cells::at(int r, int c) const { return const_cast<Cells *>(this)->at(r, c); }

Rules::Rules() : ActiveShapes(26, Cells(5, 5))
{
    for (int t = 1; t <= 7; ++t)
        PieceTypeEnabled[t] = 1;
}

double Rules::draw()
{
    if (queue.empty())
        throw RandomQueueEmpty{};
    double r = queue.front();
    queue.pop_front();
    return r;
}

// With n = 7, a draw of 0.5 gives 4.5 and so 4. The cap is needed even for draws below 1: with n =
// 1, the largest double under 1 rounds up to 2 when 1 is added.
int Rules::drawIn(int n)
{
    double v = draw() * n + 1;
    int k = static_cast<int>(std::trunc(v));
    return k > n ? n : k;
}

void Rules::op(const std::string &name, const std::string &extra)
{
    // Keys sorted: "level", "ms", "name" and "row" all come before "op".
    if (extra.empty())
        out.push_back("{\"op\":\"" + name + "\"}");
    else
        out.push_back("{" + extra + ",\"op\":\"" + name + "\"}");
}

// The first call is a preparation: it draws a piece, stores its slot in PendingSlot and returns
// with GameOver set. The next call still makes both slot draws, but then starts with the pending
// slot, looked up in the list it has just built.
void Rules::NewGame()
{
    Level = StartLevel;
    LevelInterval = Interval(Level);
    Score = 0;
    Lines = 0;
    const char *names[3] = {"任天堂型", "手掌机型", "自定义型"};
    for (int i = 0; i < 3; ++i)
        if (ChosenSet[i])
            op("NamePieceSet", std::string("\"name\":\"") + names[i] + "\"");
    int n = 0;
    SquareSlot = 0;
    // Enabled types are packed into slots from 1 up. With types 2, 5 and 7 enabled they take slots
    // 1, 2 and 3, and SquareSlot is 3. A value other than exactly 1 leaves the type out.
    for (int t = 1; t <= 25; ++t) {
        if (PieceTypeEnabled[t] != 1)
            continue;
        ++n;
        ActiveShapes[n] = Shape(t);
        ActiveScores[n] = Points(t);
        if (t == 7)
            SquareSlot = n;
    }
    ActiveCount = n;
    op("ShowCounters");
    GameOver = 0;
    op("SetFallInterval", "\"ms\":" + std::to_string(LevelInterval));
    // The well is rows 3 to 27 and columns 3 to 14, with walls of value 2 two cells thick on every
    // side, so a piece's 5x5 box can hang over the edge and still lie on the grid.
    for (int r = 1; r <= 29; ++r)
        for (int c = 1; c <= 16; ++c)
            Board.at(r, c) = (r >= 3 && r <= 27 && c >= 3 && c <= 14) ? 0 : 2;
    fillStartRows();
    SettledBoard = Board;
    CurrentSlot = drawIn(ActiveCount);
    NextSlot = drawIn(ActiveCount);
    if (FirstGame != 0)
        PendingSlot = CurrentSlot;
    if (PendingSlot != 0)
        CurrentSlot = PendingSlot;
    CurrentPiece = ActiveShapes[CurrentSlot];
    NextPiece = ActiveShapes[NextSlot];
    op("ShowFirstPiece");
    placeAtSpawn();
    // The piece starts one row above its entry and is not stamped on Board; an unblocked first
    // step brings it to SpawnY.
    PieceY -= 1;
    if (FirstGame != 0) {
        FirstGame = 0;
        GameOver = 1;
        return;
    }
    op("MarkPlayRunning");
    op("StartLevelBanner", "\"level\":" + std::to_string(Level));
    op("ShowNextPiece");
    op("ShowBoard");
    PendingSlot = 0;
    op("StartFallTimer");
}

void Rules::fillStartRows()
{
    if (StartRows == 0)
        return;
    // All cells are drawn before any row is repaired. StartRows = 2 takes 24 draws for rows 27 and
    // 26, and only then the repair draws.
    for (int r = 27; r >= 28 - StartRows; --r)
        for (int c = 3; c <= 14; ++c)
            Board.at(r, c) = draw() <= 0.8 ? 1 : 0;
    for (int r = 27; r >= 28 - StartRows; --r) {
        int blocks = 0;
        for (int c = 3; c <= 14; ++c)
            blocks += Board.at(r, c);
        // A full row gets one hole and an empty row gets one block. drawIn(12) + 2 covers columns
        // 3 to 14.
        if (blocks == 12)
            Board.at(r, drawIn(12) + 2) = 0;
        else if (blocks == 0)
            Board.at(r, drawIn(12) + 2) = 1;
    }
}

void Rules::placeAtSpawn()
{
    PieceX = 7;
    int first = 0;
    for (int i = 1; i <= 3 && first == 0; ++i)
        for (int j = 1; j <= 5; ++j)
            if (CurrentPiece.at(i, j) != 0)
                first = i;
    if (first == 0)
        throw std::logic_error("piece with no block in rows 1 to 3");
    // Puts the topmost block on board row 3: if the first filled box row is 2, PieceY is 2 and
    // that block lies on row 2 + 2 - 1 = 3.
    PieceY = 4 - first;
    SpawnX = PieceX;
    SpawnY = PieceY;
}

// Only filled cells of the box are looked up, so its empty cells may overlap walls and blocks.
bool Rules::Collides(int x, int y) const
{
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (CurrentPiece.at(i, j) != 0 && SettledBoard.at(y + i - 1, x + j - 1) != 0)
                return true;
    return false;
}

void Rules::stamp()
{
    Board = SettledBoard;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (CurrentPiece.at(i, j) == 1)
                Board.at(PieceY + i - 1, PieceX + j - 1) = 1;
}

void Rules::StepDown()
{
    if (!Collides(PieceX, PieceY + 1)) {
        PieceY += 1;
        stamp();
        op("ShowBoard");
        return;
    }
    // Blocked at the entry position means the game is over. Nothing is changed, so a further step
    // reports EndGame again.
    if (PieceX == SpawnX && PieceY == SpawnY) {
        op("EndGame");
        return;
    }
    // Points come from the slot, so they must be read before CurrentSlot moves on. The piece's
    // shape comes from NextPiece, which CheatNext can replace without touching the slot.
    Score += ActiveScores[CurrentSlot];
    clearFullRows();
    op("ShowBoard");
    op("ShowCounters");
    SettledBoard = Board;
    CurrentSlot = NextSlot;
    NextSlot = drawIn(ActiveCount);
    CurrentPiece = NextPiece;
    NextPiece = ActiveShapes[NextSlot];
    op("ShowNextPiece");
    placeAtSpawn();
    stamp();
    op("ShowBoard");
}

void Rules::clearFullRows()
{
    std::array<bool, 30> full{};
    int n = 0;
    for (int r = 3; r <= 27; ++r) {
        full[r] = true;
        for (int c = 3; c <= 14; ++c)
            if (Board.at(r, c) == 0)
                full[r] = false;
        n += full[r] ? 1 : 0;
    }
    for (int r = 3; r <= 27; ++r)
        if (full[r])
            op("HideWellRow", "\"row\":" + std::to_string(r));
    std::int64_t old = Lines;
    Lines += n;
    // A rise happens when the total crosses a multiple of 30, for example from 28 to 31. At level
    // 9 the level stays and no operation is recorded.
    if (old / 30 != Lines / 30) {
        Level += 1;
        if (Level > 9) {
            Level = 9;
        } else {
            op("SetFallInterval", "\"ms\":" + std::to_string(Interval(Level)));
            op("StartLevelBanner", "\"level\":" + std::to_string(Level));
        }
    }
    if (n > 5)
        throw std::logic_error("more than five full rows");
    Score += kBonus[n];
    // Going from top to bottom keeps the row numbers in full valid, because removing row r moves
    // only the rows above it. Row 3 is emptied by hand, since the row above it is wall.
    for (int r = 3; r <= 27; ++r) {
        if (!full[r])
            continue;
        for (int k = r; k >= 4; --k)
            for (int c = 1; c <= 16; ++c)
                Board.at(k, c) = Board.at(k - 1, c);
        for (int c = 3; c <= 14; ++c)
            Board.at(3, c) = 0;
    }
}

void Rules::Shift(int left, int right)
{
    LeftHeld = left;
    RightHeld = right;
    if (LeftHeld && !RightHeld && !Collides(PieceX - 1, PieceY)) {
        PieceX -= 1;
        stamp();
        op("ShowBoard");
    }
    if (RightHeld && !LeftHeld && !Collides(PieceX + 1, PieceY)) {
        PieceX += 1;
        stamp();
        op("ShowBoard");
    }
}

// Clockwise sends the top left cell of the box to the top right, and anticlockwise sends it to the
// bottom left. The turned shape is put in CurrentPiece before the test because Collides() reads it
// from there; a refused turn restores the backup.
void Rules::Turn(bool clockwise)
{
    if (CurrentSlot == SquareSlot)
        return;
    Cells backup = CurrentPiece;
    Cells scratch(5, 5);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            scratch.at(r, c) = clockwise ? CurrentPiece.at(6 - c, r) : CurrentPiece.at(c, 6 - r);
    CurrentPiece = scratch;
    if (!Collides(PieceX, PieceY)) {
        stamp();
        op("ShowBoard");
    } else {
        CurrentPiece = backup;
    }
}

void Rules::CheatNext(int type)
{
    NextPiece = Shape(type);
    op("ShowNextPiece");
}

void Rules::CheatLevel(int level)
{
    Level = level;
    op("SetFallInterval", "\"ms\":" + std::to_string(Interval(level)));
    op("ShowCounters");
}

} // namespace model
