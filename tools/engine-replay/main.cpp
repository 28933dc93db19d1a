// SPDX-License-Identifier: GPL-3.0-or-later
// engine-replay: reads a script on standard input, drives the rules engine, prints JSON lines.
#include "Game.h"
#include "JsonOutput.h"
#include "Random.h"
#include "Script.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>

namespace {

// Every draw takes the next number the script queued; running dry ends the program, since a
// game cannot continue without the draw it asked for.
class QueueRandom final : public tumblo::RandomSource {
public:
    explicit QueueRandom(const long &lineNumber) : m_lineNumber(lineNumber) {}

    void Append(const std::vector<double> &numbers) { m_queue.insert(m_queue.end(), numbers.begin(), numbers.end()); }
    std::size_t Left() const { return m_queue.size(); }

    double Next() override
    {
        if (m_queue.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "engine-replay: line %ld: random queue is empty\n", m_lineNumber);
            std::exit(3);
        }
        const double r = m_queue.front();
        m_queue.pop_front();
        return r;
    }

private:
    const long &m_lineNumber;
    std::deque<double> m_queue;
};

void Run(tumblo::Game &game, QueueRandom &random, replay::JsonWindow &window, const replay::Command &command)
{
    const std::vector<int> &n = command.ints;
    using replay::Verb;
    switch (command.verb) {
    case Verb::Rand: random.Append(command.reals); break;
    case Verb::Enabled:
        for (int t = 1; t <= tumblo::kTypeCount; ++t)
            game.PieceTypeEnabled[t] = static_cast<tumblo::Byte>(n[t - 1]);
        break;
    case Verb::StartLevel: game.StartLevel = static_cast<tumblo::Byte>(n[0]); break;
    case Verb::StartRows: game.StartRows = static_cast<tumblo::Byte>(n[0]); break;
    case Verb::ChosenSet:
        for (int i = 1; i <= 3; ++i)
            game.ChosenSet[i] = static_cast<tumblo::Byte>(n[i - 1]);
        break;
    case Verb::NewGame: game.NewGame(); break;
    case Verb::Step: game.StepDown(); break;
    case Verb::Shift:
        game.LeftHeld = static_cast<tumblo::Byte>(n[0]);
        game.RightHeld = static_cast<tumblo::Byte>(n[1]);
        game.ShiftPiece();
        break;
    case Verb::Cw: game.RotateClockwise(); break;
    case Verb::Ccw: game.RotateAnticlockwise(); break;
    case Verb::Next:
        // The hidden mode's piece choice: the grid only, NextSlot stays.
        game.NextPiece = game.PieceCatalogue[n[0]];
        window.ShowNextPiece();
        break;
    case Verb::Level:
        game.Level = static_cast<tumblo::Byte>(n[0]);
        window.SetFallInterval(game.LevelIntervals[game.Level]);
        window.ShowCounters();
        break;
    case Verb::Dump: replay::PrintDump(stdout, game, random.Left()); break;
    }
}

} // namespace

int main()
{
    static tumblo::Game game; // a few kilobytes of plain state
    long lineNumber = 0;
    QueueRandom random(lineNumber);
    replay::JsonWindow window(game, stdout);
    game.Attach(&window, &random);

    // The play window's creation: defaults, (seeding and timers), FirstGame, the catalogue.
    game.InitStartupState();
    game.FirstGame = 1;
    game.FillCatalogue();
    for (int t = 1; t <= tumblo::kTypeCount; ++t)
        game.PieceTypeEnabled[t] = t <= 7 ? 1 : 0;

    std::string line;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        const replay::ParsedLine parsed = replay::ParseLine(line);
        if (parsed.kind == replay::ParsedLine::Kind::Nothing)
            continue;
        if (parsed.kind == replay::ParsedLine::Kind::Error) {
            std::fflush(stdout);
            std::fprintf(stderr, "engine-replay: line %ld: %s\n", lineNumber, parsed.error.c_str());
            return 2;
        }
        Run(game, random, window, parsed.command);
    }
    std::fflush(stdout);
    return 0;
}
