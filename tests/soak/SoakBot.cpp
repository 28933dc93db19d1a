// SPDX-License-Identifier: GPL-3.0-or-later
// The soak bot's choice of placement: its own rotation and drop search over the settled board.
#include "SoakBot.h"

#include "PlacementValue.h"

namespace soak {
namespace {

tumblo::PieceGrid TurnClockwise(const tumblo::PieceGrid &p)
{
    tumblo::PieceGrid out;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            out.at(r, c) = p.at(6 - c, r);
    return out;
}

bool Fits(const tumblo::BoardGrid &b, const tumblo::PieceGrid &p, int x, int y)
{
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            if (p.at(i, j) == 0)
                continue;
            const int row = y + i - 1, col = x + j - 1;
            if (row < 1 || row > 29 || col < 1 || col > 16 || b.at(row, col) != 0)
                return false;
        }
    return true;
}

} // namespace

Target ChooseTarget(const tumblo::Game &game, double skill, std::mt19937_64 &gen)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    Target best;
    best.clockwise = chance(gen) < 0.5;
    if (chance(gen) >= skill) {
        best.turns = std::uniform_int_distribution<int>(0, 3)(gen);
        best.x = std::uniform_int_distribution<int>(1, 12)(gen);
        return best;
    }
    double bestValue = -1e18;
    tumblo::PieceGrid piece = game.CurrentPiece;
    for (int turns = 0; turns < 4; ++turns, piece = TurnClockwise(piece)) {
        for (int x = 1; x <= 12; ++x) {
            // The first piece of a game waits a row above its entry; plan from the entry row.
            int y = game.PieceY < game.SpawnY ? game.SpawnY : game.PieceY;
            if (!Fits(game.SettledBoard, piece, x, y))
                continue;
            while (Fits(game.SettledBoard, piece, x, y + 1))
                ++y;
            const double value = tumblo::test::PlacementValue(game.SettledBoard, piece, x, y);
            if (value > bestValue) {
                bestValue = value;
                best.turns = turns;
                best.clockwise = true;
                best.x = x;
            }
        }
    }
    return best;
}

} // namespace soak
