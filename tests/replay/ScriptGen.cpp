// SPDX-License-Identifier: GPL-3.0-or-later
// Script generation: a greedy placing bot, run on the model, keeps games long enough to clear rows.
#include "ScriptGen.h"

#include "PlacementValue.h"
#include "RulesModel.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace replaytest {
namespace {

// Writes a random script while playing it: emit() appends each line and runs it at once on m_live,
// so later choices depend on the true state of the game. Run() makes a preparatory game and then
// one to three real ones, each with settings, a supply of random numbers and a mix of noise lines
// and placed pieces. Two flags steer the loops: m_dry is set once a draw finds the queue empty,
// after which lines are recorded but no longer run, and m_ended is set when a line produces
// EndGame.
class Generator {
public:
    explicit Generator(std::mt19937_64 &gen) : m_gen(gen) {}
    std::vector<std::string> Run();

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    double chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_gen); }
    double real();
    void emit(const std::string &line);
    bool produced(const char *op) const;
    void rands(int count);
    void settings();
    void noise(int count);
    void placePiece();

    std::mt19937_64 &m_gen;
    model::Rules m_live; // runs every emitted line, so the bot always knows the true state
    std::vector<std::string> m_script;
    bool m_dry = false;
    bool m_ended = false;
    // The chance that a candidate placement gets a random extra of up to 3 on its value, which
    // makes the bot play worse.
    double m_sloppy = 0;
};

// Four draws in 25 are edge values. The model fills a start cell when the number is at most 0.8,
// so 0.8 and the next double above it fall on opposite sides of that test.
double Generator::real()
{
    switch (pick(0, 24)) {
    case 0: return 0.0;
    case 1: return 0.8;
    case 2: return std::nextafter(1.0, 0.0);
    case 3: return std::nextafter(0.8, 1.0);
    default: return chance();
    }
}

void Generator::emit(const std::string &line)
{
    m_script.push_back(line);
    if (m_dry)
        return;
    // Cleared before each line so that produced() sees the operations of the latest line alone.
    // When the line runs dry, the ones recorded before the exception are still there.
    m_live.out.clear();
    try {
        model::Apply(m_live, line);
    } catch (const model::RandomQueueEmpty &) {
        m_dry = true;
    }
    if (produced("EndGame"))
        m_ended = true;
}

bool Generator::produced(const char *op) const
{
    for (const std::string &line : m_live.out)
        if (line.find(op) != std::string::npos)
            return true;
    return false;
}

void Generator::rands(int count)
{
    std::string line = "rand";
    char buf[40];
    for (int i = 0; i < count; ++i) {
        // Seventeen significant digits bring back exactly the same double when the text is parsed.
        std::snprintf(buf, sizeof buf, " %.17g", real());
        line += buf;
    }
    emit(line);
}

void Generator::settings()
{
    if (pick(0, 2) == 0) {
        int bytes[26] = {};
        bool one = false;
        const int density = pick(0, 10);
        for (int t = 1; t <= 25; ++t) {
            // Values from 2 to 255 are mixed in because the model treats them as not enabled. A
            // density of 0 gives no ones and a density of 10 gives all ones.
            bytes[t] = pick(0, 9) < density ? 1 : (pick(0, 5) == 0 ? pick(2, 255) : 0);
            one = one || bytes[t] == 1;
        }
        // Without a type set to 1 there would be no slot to draw.
        if (!one)
            bytes[pick(1, 25)] = 1;
        std::string line = "enabled";
        for (int t = 1; t <= 25; ++t)
            line += " " + std::to_string(bytes[t]);
        emit(line);
    }
    if (pick(0, 1) == 0)
        emit("startlevel " + std::to_string(pick(0, 2) == 0 ? 9 : pick(1, 9)));
    if (pick(0, 1) == 0)
        emit("startrows " + std::to_string(pick(0, 2) == 0 ? pick(12, 20) : pick(0, 11)));
    if (pick(0, 3) == 0)
        emit("chosenset " + std::to_string(pick(0, 1)) + " " + std::to_string(pick(0, 1)) + " " + std::to_string(pick(0, 1)));
}

void Generator::noise(int count)
{
    for (int i = 0; i < count; ++i) {
        const int k = pick(0, 99);
        if (k < 40)
            emit("step");
        else if (k < 60)
            emit("shift " + std::to_string(pick(0, 1)) + "  " + std::to_string(pick(0, 1)));
        else if (k < 70)
            emit("cw");
        else if (k < 80)
            emit("ccw");
        else if (k < 86)
            emit("next " + std::to_string(pick(1, 25)));
        else if (k < 89)
            emit("level " + std::to_string(pick(1, 9)));
        else if (k < 95)
            emit("dump");
        else
            emit(pick(0, 1) ? "" : "  # noise");
    }
}

void Generator::placePiece()
{
    // Plans on its own turned copies of the grid; the moves it then makes may still be refused.
    struct Plan {
        int turns = 0;
        int x = 0;
        double value = -1e18;
    } best;
    model::Rules probe; // only its board and piece are used, for the fit test and the evaluation
    probe.SettledBoard = m_live.SettledBoard;
    probe.CurrentPiece = m_live.CurrentPiece;
    // The first piece waits a row above its entry, so planning starts from the entry row.
    const int startY = m_live.PieceY < m_live.SpawnY ? m_live.SpawnY : m_live.PieceY;
    for (int turns = 0; turns < 4; ++turns) {
        // These columns keep the five-wide box on the 16-column grid, from columns 1 to 5 up to
        // columns 12 to 16.
        for (int x = 1; x <= 12; ++x) {
            if (probe.Collides(x, startY))
                continue;
            int y = startY;
            while (!probe.Collides(x, y + 1))
                ++y;
            const double value = tumblo::test::PlacementValue(probe.SettledBoard, probe.CurrentPiece, x, y)
                                 + (chance() < m_sloppy ? 3.0 * chance() : 0.0);
            // A strict comparison keeps the earlier candidate on a tie, which means fewer turns
            // first and then the column further left.
            if (value > best.value)
                best = {turns, x, value};
        }
        model::Cells turned(5, 5);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                turned.at(r, c) = probe.CurrentPiece.at(6 - c, r);
        // The shape is turned after its columns have been tried, so the turns counter matches the
        // number of clockwise turns already applied.
        probe.CurrentPiece = turned;
    }
    // Three clockwise turns equal one anticlockwise turn, so half of those plans use the short
    // way.
    const bool clockwise = best.turns != 3 || pick(0, 1) == 0;
    for (int t = 0; t < (clockwise ? best.turns : 1); ++t)
        emit(clockwise ? "cw" : "ccw");
    while (!m_dry && m_live.PieceX != best.x) {
        const int before = m_live.PieceX;
        emit(best.x < before ? "shift 1 0" : "shift 0 1");
        // A blocked shift leaves PieceX as it was; without this exit the loop would repeat the
        // same move forever.
        if (m_live.PieceX == before)
            break;
    }
    for (int s = 0; s < 40 && !m_dry; ++s) {
        emit("step");
        // ShowNextPiece after a step means the piece has locked and a new one is in play.
        if (produced("ShowNextPiece") || produced("EndGame"))
            break;
    }
}

std::vector<std::string> Generator::Run()
{
    // One script in ten is starved of numbers and must end on an empty queue.
    const bool starve = pick(0, 9) == 0;
    settings();
    rands(starve ? pick(2, 30) : 300);
    emit("newgame");
    const int games = pick(1, 3);
    for (int g = 0; g < games && !m_dry; ++g) {
        settings();
        // 300 numbers cover the largest start: 20 rows take 240 draws, up to 20 repairs follow,
        // and the two slots take one each.
        rands(starve ? pick(2, 60) : 300);
        emit("newgame");
        m_ended = false;
        m_sloppy = pick(0, 3) == 0 ? 0.5 : 0.0;
        const double noisy = pick(0, 2) == 0 ? 0.3 : 0.05;
        if (pick(0, 1) == 0)
            emit("step"); // the first piece waits one row above its entry
        const int pieces = pick(0, 2) == 0 ? pick(100, 400) : pick(10, 120);
        for (int p = 0; p < pieces && !m_dry && !m_ended; ++p) {
            if (chance() < noisy)
                noise(pick(1, 8));
            else
                placePiece();
            // Tops the queue up between pieces so that an ordinary script does not run out; a
            // starved one gets no refill.
            if (!starve && m_live.queue.size() < 60)
                rands(150);
        }
        noise(pick(0, 5));
        emit("dump");
    }
    return m_script;
}

} // namespace

std::vector<std::string> GenerateScript(std::mt19937_64 &gen) { return Generator(gen).Run(); }

} // namespace replaytest
