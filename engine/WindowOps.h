// SPDX-License-Identifier: GPL-3.0-or-later
// The operations through which the rules reach the play window; the engine reads nothing back.
#pragma once

#include <cstdint>
#include <string_view>

namespace tumblo {

class WindowOps {
public:
    virtual ~WindowOps() = default;

    virtual void ShowBoard() = 0;
    virtual void ShowNextPiece() = 0;
    virtual void ShowCounters() = 0;
    // The preview shows CurrentPiece, the piece that falls first.
    virtual void ShowFirstPiece() = 0;
    // Hides the 12 cells of one well row; row is a board row, 3 to 27.
    virtual void HideWellRow(int row) = 0;
    // BannerTicks := 1 and the banner shows Level.
    virtual void StartLevelBanner() = 0;
    // Caption of the piece set label; UTF-8.
    virtual void NamePieceSet(std::string_view name) = 0;
    // The Start button reads "暂停" in yellow.
    virtual void MarkPlayRunning() = 0;
    virtual void SetFallInterval(std::uint16_t ms) = 0;
    virtual void StartFallTimer() = 0;
    virtual void EndGame() = 0;
};

} // namespace tumblo
