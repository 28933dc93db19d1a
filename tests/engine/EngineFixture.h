// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the engine (a recording window, a scripted random source) and board pictures.
#pragma once

#include "Game.h"
#include "ScriptedRandom.h"
#include "WindowOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

// Records every window operation, with its arguments, in call order.
class RecordingWindow final : public tumblo::WindowOps {
public:
    explicit RecordingWindow(const tumblo::Game &game) : m_game(game) {}
    std::vector<std::string> calls;

    void ShowBoard() override { calls.push_back("ShowBoard"); }
    void ShowNextPiece() override { calls.push_back("ShowNextPiece"); }
    void ShowCounters() override { calls.push_back("ShowCounters"); }
    void ShowFirstPiece() override { calls.push_back("ShowFirstPiece"); }
    void HideWellRow(int row) override { calls.push_back("HideWellRow " + std::to_string(row)); }
    // The banner shows Level as it stands at the call.
    void StartLevelBanner() override { calls.push_back("StartLevelBanner " + std::to_string(m_game.Level)); }
    void NamePieceSet(std::string_view name) override { calls.push_back("NamePieceSet " + std::string(name)); }
    void MarkPlayRunning() override { calls.push_back("MarkPlayRunning"); }
    void SetFallInterval(std::uint16_t ms) override { calls.push_back("SetFallInterval " + std::to_string(ms)); }
    void StartFallTimer() override { calls.push_back("StartFallTimer"); }
    void EndGame() override { calls.push_back("EndGame"); }

private:
    const tumblo::Game &m_game;
};

// Hands out queued numbers and counts them; a draw beyond the queue fails the test.
using tumblo::test::ScriptedRandom;

// "..#.." rows to a piece grid ('#' a block).
tumblo::PieceGrid Piece(const std::vector<std::string> &rows);
std::string Picture(const tumblo::PieceGrid &piece);

// A walled board whose well ends with the given rows of 12 cells ('#' a block); the last row is row 27.
tumblo::BoardGrid Well(const std::vector<std::string> &bottomRows);
// The whole board, one line a row, walls as 'W'; compare two of these to see both boards on failure.
std::string Picture(const tumblo::BoardGrid &board);

// A game with the start-up values of the play window's creation, attached to the two doubles.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();

    // Puts an unturned catalogue shape on the board by hand: box at (x, y), entry at (spawnX, spawnY).
    void Put(int type, int x, int y, int spawnX, int spawnY);
    void Enable(std::initializer_list<int> types);

    tumblo::Game game;
    RecordingWindow window{game};
    ScriptedRandom random;
};

} // namespace enginetest
