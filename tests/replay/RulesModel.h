// SPDX-License-Identifier: GPL-3.0-or-later
// A second, independent implementation of the game's rules, used to cross-check the engine.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace model {

// Cells are kept in plain int arrays with bounds checks, so any access outside the board
// that the rules never make is caught instead of read.
struct Cells {
    int rows = 0;
    int cols = 0;
    std::vector<int> v;
    Cells(int r, int c) : rows(r), cols(c), v(static_cast<std::size_t>(r * c), 0) {}
    int &at(int r, int c);
    int at(int r, int c) const;
    bool operator==(const Cells &) const = default;
};

struct RandomQueueEmpty {};

class Rules {
public:
    Rules();

    // Each window operation is recorded as one canonical JSON line (sorted keys, no spaces).
    std::vector<std::string> out;
    std::deque<double> queue;

    // The state of play.
    Cells Board{29, 16};
    Cells SettledBoard{29, 16};
    std::array<int, 26> PieceTypeEnabled{};
    std::vector<Cells> ActiveShapes;
    std::array<std::int64_t, 26> ActiveScores{};
    int ActiveCount = 0;
    int SquareSlot = 0;
    Cells CurrentPiece{5, 5};
    Cells NextPiece{5, 5};
    int CurrentSlot = 0, NextSlot = 0;
    int PieceX = 0, PieceY = 0, SpawnX = 0, SpawnY = 0;
    int FirstGame = 1, PendingSlot = 0;
    std::int64_t Score = 0, Lines = 0;
    int Level = 0, StartLevel = 1, StartRows = 0, LevelInterval = 0, GameOver = 0;
    int LeftHeld = 0, RightHeld = 0;
    std::array<int, 3> ChosenSet{1, 0, 0};

    void NewGame();
    void StepDown();
    void Shift(int left, int right);
    void Turn(bool clockwise);
    void CheatNext(int type);
    void CheatLevel(int level);
    std::string Dump() const;

    // True when the current piece, with its box at column x and row y, meets a wall or a block.
    bool Collides(int x, int y) const;

    static Cells Shape(int type);
    static int Points(int type);
    static int Interval(int level);

private:
    double draw();
    int drawIn(int n); // trunc(r * n + 1), kept within 1..n
    void op(const std::string &name, const std::string &extra = {});
    void fillStartRows();
    void placeAtSpawn();
    void stamp();
    void clearFullRows();
};

// Runs one well-formed script line on the model; throws RandomQueueEmpty when a draw finds none.
void Apply(Rules &g, const std::string &line);

// Runs a whole script as the driver would and gives the expected standard output lines
// (canonical form) and exit status; scripts passed here are well formed.
struct Expected {
    std::vector<std::string> lines;
    int status = 0;
};
Expected RunScript(const std::vector<std::string> &script);

} // namespace model
