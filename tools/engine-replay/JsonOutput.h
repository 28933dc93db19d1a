// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's output: one JSON line per window operation, and the state dump.
#pragma once

#include "WindowOps.h"

#include <cstddef>
#include <cstdio>

namespace tumblo {
class Game;
}

namespace replay {

// Prints each window operation the moment the engine calls it.
class JsonWindow final : public tumblo::WindowOps {
public:
    JsonWindow(const tumblo::Game &game, std::FILE *out) : m_game(game), m_out(out) {}

    void ShowBoard() override;
    void ShowNextPiece() override;
    void ShowCounters() override;
    void ShowFirstPiece() override;
    void HideWellRow(int row) override;
    void StartLevelBanner() override;
    void NamePieceSet(std::string_view name) override;
    void MarkPlayRunning() override;
    void SetFallInterval(std::uint16_t ms) override;
    void StartFallTimer() override;
    void EndGame() override;

private:
    void op(std::string_view name);

    const tumblo::Game &m_game;
    std::FILE *m_out;
};

// The `dump` line: the listed counters, both boards, both pieces and the slot scores.
void PrintDump(std::FILE *out, const tumblo::Game &game, std::size_t randomLeft);

} // namespace replay
