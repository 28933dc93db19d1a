// SPDX-License-Identifier: GPL-3.0-or-later
// The cross-check model's tables (shapes, points, intervals) and its state dump.
#include "RulesModel.h"

namespace model {
namespace {

// The 25 shapes, five rows each, as the game's table writes them.
const char *const kShapes[25][5] = {
    {".....", ".#...", ".##..", "..#..", "....."}, {".....", "...#.", "..##.", "..#..", "....."},
    {"..#..", "..#..", "..#..", "..#..", "....."}, {".....", "..#..", "..#..", "..##.", "....."},
    {".....", "..#..", "..#..", ".##..", "....."}, {".....", "..#..", ".###.", ".....", "....."},
    {".....", ".##..", ".##..", ".....", "....."}, {".....", ".#.#.", ".###.", ".....", "....."},
    {".....", "..#..", ".###.", "..#..", "....."}, {".....", "..#..", "..#..", "..#..", "....."},
    {".....", "..#..", "..#..", ".....", "....."}, {".....", "..#..", ".##..", ".....", "....."},
    {".....", ".....", "..#..", ".....", "....."}, {"..#..", "..#..", "..#..", "..##.", "....."},
    {"..#..", "..#..", "..#..", ".##..", "....."}, {".....", ".###.", ".###.", ".###.", "....."},
    {".....", ".#...", ".###.", "...#.", "....."}, {".....", "...#.", ".###.", ".#...", "....."},
    {"..#..", ".###.", "..#..", ".###.", "..#.."}, {"..#..", "..##.", "..#..", "..##.", "..#.."},
    {"..#..", "..#..", "..#..", "..#..", "..#.."}, {"..#..", "..#..", "#####", "..#..", "..#.."},
    {"..#..", "..#..", ".###.", "..#..", "..#.."}, {".....", ".#.#.", ".###.", ".#.#.", "....."},
    {".....", ".###.", ".#.#.", ".#.#.", "....."},
};
// Points by type - 1: type 13, the single block, is at index 12 and gives 10.
const int kPoints[25] = {30, 30, 15, 25, 25, 20, 15, 30, 25, 15, 15, 15, 10,
                         30, 30, 20, 35, 35, 45, 40, 15, 35, 30, 35, 35};
// Milliseconds by level - 1, from 1000 at level 1 down to 30 at level 9.
const int kIntervals[9] = {1000, 700, 400, 250, 180, 140, 100, 60, 30};
// Writes the cells as a JSON array with one string per row and one digit per cell. Cell values
// must stay below 10, or the columns would no longer line up. Type 13 gives
// ["00000","00000","00100","00000","00000"].
std::string rowsOf(const Cells &c)
{
    std::string s = "[";
    for (int r = 1; r <= c.rows; ++r) {
        s += r > 1 ? ",\"" : "\"";
        for (int k = 1; k <= c.cols; ++k)
            s += std::to_string(c.at(r, k));
        s += "\"";
    }
    return s + "]";
}

} // namespace

// The type must be 1 to 25, as it is not checked. Cells counts rows and columns from 1 and the
// table from 0, hence the three subtractions: the '#' of type 13 at table position [12][2][2]
// becomes cell (3, 3).
Cells Rules::Shape(int type)
{
    Cells c(5, 5);
    for (int r = 1; r <= 5; ++r)
        for (int k = 1; k <= 5; ++k)
            c.at(r, k) = kShapes[type - 1][r - 1][k - 1] == '#' ? 1 : 0;
    return c;
}

// Neither this nor Interval checks its argument: a type outside 1 to 25, or a level outside 1 to
// 9, would index outside the table.
int Rules::Points(int type) { return kPoints[type - 1]; }
int Rules::Interval(int level) { return kIntervals[level - 1]; }

// Builds the state as one JSON object on a single line. The cross-check compares it with the
// driver's dump, so a key added here has to exist there as well.
std::string Rules::Dump() const
{
    std::string scores = "[";
    // Entry 0 is not written, so the array holds 25 numbers and its first belongs to index 1.
    for (int i = 1; i <= 25; ++i)
        scores += (i > 1 ? "," : "") + std::to_string(ActiveScores[i]);
    scores += "]";
    // The trailing comma lets the calls be chained without knowing which member comes last.
    auto num = [](const char *key, std::int64_t v) {
        return std::string("\"") + key + "\":" + std::to_string(v) + ",";
    };
    // Keys in sorted (byte) order.
    std::string s = "{";
    s += "\"ActiveCount\":" + std::to_string(ActiveCount) + ",";
    s += "\"ActiveScores\":" + scores + ",";
    s += "\"Board\":" + rowsOf(Board) + ",";
    s += "\"CurrentPiece\":" + rowsOf(CurrentPiece) + ",";
    s += num("CurrentSlot", CurrentSlot) + num("FirstGame", FirstGame) + num("GameOver", GameOver);
    s += num("Level", Level) + num("LevelInterval", LevelInterval) + num("Lines", Lines);
    s += "\"NextPiece\":" + rowsOf(NextPiece) + ",";
    s += num("NextSlot", NextSlot) + num("PendingSlot", PendingSlot) + num("PieceX", PieceX);
    // The count of numbers not yet drawn, so a rule that draws once too often shows up in the
    // comparison even if the boards agree.
    s += num("PieceY", PieceY) + num("RandomLeft", static_cast<std::int64_t>(queue.size()));
    s += num("Score", Score);
    s += "\"SettledBoard\":" + rowsOf(SettledBoard) + ",";
    s += num("SpawnX", SpawnX) + num("SpawnY", SpawnY) + num("SquareSlot", SquareSlot);
    s += num("StartLevel", StartLevel) + num("StartRows", StartRows);
    // Turns the comma after the last member into the closing brace, so the last member written has
    // to end in a comma.
    s.back() = '}';
    return s;
}

} // namespace model
