// SPDX-License-Identifier: GPL-3.0-or-later
// JSON lines for the window operations and the state dump; texts pass through as UTF-8.
#include "JsonOutput.h"

#include "Game.h"

#include <string>

namespace replay {
namespace {

// A JSON string literal; only the quote, the backslash and control characters need escaping.
std::string JsonString(std::string_view text)
{
    std::string s = "\"";
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be -61, fall below 0x20 and be
        // escaped as a control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            s += buf;
        } else {
            s += ch;
        }
    }
    return s + "\"";
}

// Each row becomes one string with its cells run together: rows 0 1 0 and 1 1 1 give
// ["010","111"]. Columns line up only while every cell is a single digit.
template <int Rows, int Cols>
std::string GridRows(const tumblo::ByteGrid<Rows, Cols> &grid)
{
    std::string s = "[";
    for (int r = 1; r <= Rows; ++r) {
        s += r > 1 ? ",\"" : "\"";
        for (int c = 1; c <= Cols; ++c)
            s += std::to_string(grid.at(r, c));
        s += '"';
    }
    return s + "]";
}

void PutLine(std::FILE *out, const std::string &line)
{
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

// extra is pasted in as it is, so it must bring its own leading comma and be valid JSON:
// HideWellRow with ",\"row\":5" gives {"op":"HideWellRow","row":5}. The name is not escaped
// either.
std::string OpLine(std::string_view name, const std::string &extra = {})
{
    return "{\"op\":\"" + std::string(name) + "\"" + extra + "}";
}

} // namespace

void JsonWindow::op(std::string_view name) { PutLine(m_out, OpLine(name)); }

void JsonWindow::ShowBoard() { op("ShowBoard"); }
void JsonWindow::ShowNextPiece() { op("ShowNextPiece"); }
void JsonWindow::ShowCounters() { op("ShowCounters"); }
void JsonWindow::ShowFirstPiece() { op("ShowFirstPiece"); }
void JsonWindow::MarkPlayRunning() { op("MarkPlayRunning"); }
void JsonWindow::StartFallTimer() { op("StartFallTimer"); }
void JsonWindow::EndGame() { op("EndGame"); }

void JsonWindow::HideWellRow(int row) { PutLine(m_out, OpLine("HideWellRow", ",\"row\":" + std::to_string(row))); }

void JsonWindow::StartLevelBanner()
{
    // The operation carries no level, so it is read from the game at the moment of the call; the
    // line shows whatever Level holds by then.
    PutLine(m_out, OpLine("StartLevelBanner", ",\"level\":" + std::to_string(m_game.Level)));
}

void JsonWindow::NamePieceSet(std::string_view name)
{
    // The name is text from the caller, so unlike the fixed operation names and the numbers it has
    // to be escaped.
    PutLine(m_out, OpLine("NamePieceSet", ",\"name\":" + JsonString(name)));
}

void JsonWindow::SetFallInterval(std::uint16_t ms)
{
    PutLine(m_out, OpLine("SetFallInterval", ",\"ms\":" + std::to_string(ms)));
}

void PrintDump(std::FILE *out, const tumblo::Game &g, std::size_t randomLeft)
{
    std::string s = "{";
    // Each number leaves a comma behind it, which is valid only because another key follows; the
    // boards and pieces do the same, and ActiveScores closes the object without one.
    const auto number = [&s](std::string_view key, long long value) {
        s += "\"" + std::string(key) + "\":" + std::to_string(value) + ",";
    };
    number("Score", g.Score);
    number("Lines", g.Lines);
    number("Level", g.Level);
    number("LevelInterval", g.LevelInterval);
    number("StartLevel", g.StartLevel);
    number("StartRows", g.StartRows);
    number("PieceX", g.PieceX);
    number("PieceY", g.PieceY);
    number("SpawnX", g.SpawnX);
    number("SpawnY", g.SpawnY);
    number("CurrentSlot", g.CurrentSlot);
    number("NextSlot", g.NextSlot);
    number("PendingSlot", g.PendingSlot);
    number("FirstGame", g.FirstGame);
    number("GameOver", g.GameOver);
    number("ActiveCount", g.ActiveCount);
    number("SquareSlot", g.SquareSlot);
    // Passed in by the caller, since the count is not taken from the game.
    number("RandomLeft", static_cast<long long>(randomLeft));
    s += "\"Board\":" + GridRows(g.Board) + ",";
    s += "\"SettledBoard\":" + GridRows(g.SettledBoard) + ",";
    s += "\"CurrentPiece\":" + GridRows(g.CurrentPiece) + ",";
    s += "\"NextPiece\":" + GridRows(g.NextPiece) + ",";
    s += "\"ActiveScores\":[";
    // Slots count from 1, so the first score printed belongs to slot 1; the comma goes before
    // every score but that one.
    for (int slot = 1; slot <= g.ActiveScores.size(); ++slot)
        s += (slot > 1 ? "," : "") + std::to_string(g.ActiveScores[slot]);
    s += "]}";
    // Written in one go once complete, so the dump takes a single line like the window operations.
    PutLine(out, s);
}

} // namespace replay
