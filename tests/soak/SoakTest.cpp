// SPDX-License-Identifier: GPL-3.0-or-later
// Engine soak: bot-played games with random settings; every move is followed by the invariant check.
#include "Random.h"
#include "SoakBot.h"
#include "SoakChecks.h"
#include "WindowOps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sanitized builds run fewer games by default; TUMBLO_SOAK_GAMES sets the count either way.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUMBLO_SOAK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TUMBLO_SOAK_SANITIZED)
// Plays many seeded games on the engine and checks its state after each move and step. PlayGame
// sets up a game, lets the bot choose a target, and alternates up to three moves with one
// StepDown. What the engine did is inferred from the window's call counters, and the expected
// score and lines are built from that in a Tally. A failed check records a message and abandons
// that game. The test adds up all games in one Stats and expects no violations.
constexpr long kDefaultGames = 2000;
#else
constexpr long kDefaultGames = 10000;
#endif
// Stops games that the bot would otherwise keep going for too long.
constexpr int kMaxStepsPerGame = 3000;

// Counts calls instead of drawing. PlayGame compares counts from before and after an operation to
// learn whether the board was redrawn, a piece locked or rows were cleared.
class SoakWindow final : public tumblo::WindowOps {
public:
    long showBoard = 0, showNext = 0, hiddenRows = 0, banners = 0, endGames = 0;

    void ShowBoard() override { ++showBoard; }
    void ShowNextPiece() override { ++showNext; }
    void ShowCounters() override {}
    void ShowFirstPiece() override {}
    void HideWellRow(int) override { ++hiddenRows; }
    void StartLevelBanner() override { ++banners; }
    void NamePieceSet(std::string_view) override {}
    void MarkPlayRunning() override {}
    void SetFallInterval(std::uint16_t) override {}
    void StartFallTimer() override {}
    void EndGame() override { ++endGames; }
};

struct Stats {
    long games = 0, steps = 0, moves = 0, locks = 0, lines = 0, rises = 0, violations = 0;
    std::vector<std::string> messages;
};

// Falls back when the variable is unset, empty, negative or followed by other text, so "12x" gives
// the fallback while "0" is accepted as zero.
long EnvNumber(const char *name, long fallback)
{
    const char *text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (end != nullptr && *end == '\0' && value >= 0) ? value : fallback;
}

// Picks one of three piece sets: types 1 to 7, types 1 to 15 without 9, or a random mix that may
// also hold values other than 0 and 1. If no type got the value 1, one is switched on.
void RandomSettings(tumblo::Game &g, std::mt19937_64 &gen)
{
    auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const int set = pick(1, 3);
    bool any = false;
    for (int t = 1; t <= 25; ++t) {
        int byte = 0;
        if (set == 1)
            byte = t <= 7;
        else if (set == 2)
            byte = t <= 15 && t != 9;
        else
            byte = pick(0, 3) == 0 ? 1 : (pick(0, 9) == 0 ? pick(2, 255) : 0);
        g.PieceTypeEnabled[t] = static_cast<tumblo::Byte>(byte);
        any = any || byte == 1;
    }
    if (!any)
        g.PieceTypeEnabled[pick(1, 25)] = 1;
    for (int i = 1; i <= 3; ++i)
        g.ChosenSet[i] = i == set;
    g.StartLevel = static_cast<tumblo::Byte>(pick(0, 3) == 0 ? 9 : pick(1, 9));
    g.StartRows = static_cast<tumblo::Byte>(pick(0, 2) == 0 ? 0 : pick(0, 20));
}

void PlayGame(std::uint64_t seed, Stats &stats)
{
    tumblo::Game g;
    SoakWindow window;
    tumblo::ClockSeededRandom random(seed);
    // The bot has its own generator, so its choices do not use up the game's random numbers. Both
    // depend on the seed alone, so a reported seed replays the same game.
    std::mt19937_64 gen(seed * 0x9E3779B97F4A7C15ULL + 1);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    g.Attach(&window, &random);
    g.InitStartupState();
    g.FirstGame = 1;
    g.FillCatalogue();
    RandomSettings(g, gen);
    g.NewGame(); // the start-up preparation
    if (chance(gen) < 0.3)
        RandomSettings(g, gen); // changed before the first game: the pending slot still starts it
    g.NewGame();

    soak::Tally tally;
    long step = 0;
    // Captures by reference, so it sees the current step and tally. Messages stop at ten across
    // all games, while violations are still counted.
    const auto check = [&](const char *after) {
        const std::string broken = soak::CheckInvariants(g, tally);
        if (broken.empty())
            return true;
        ++stats.violations;
        if (stats.messages.size() < 10)
            stats.messages.push_back("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", after "
                                     + after + ": " + broken);
        return false;
    };
    if (!check("NewGame"))
        return;

    // About a third of the games have a strong bot that clears rows; the others choose at random
    // at least 40 percent of the time.
    const double skill = chance(gen) < 0.3 ? 0.95 : chance(gen) * 0.6;
    soak::Target target = soak::ChooseTarget(g, skill, gen);
    // Subtracted at the end, so banners shown while starting the game do not count as level rises.
    const long bannersAtStart = window.banners;
    for (; step < kMaxStepsPerGame && window.endGames == 0; ++step) {
        const int moves = std::uniform_int_distribution<int>(0, 3)(gen);
        for (int m = 0; m < moves; ++m) {
            const long shown = window.showBoard;
            const char *what = "ShiftPiece";
            if (target.turns > 0) {
                target.clockwise ? g.RotateClockwise() : g.RotateAnticlockwise();
                --target.turns;
                what = target.clockwise ? "RotateClockwise" : "RotateAnticlockwise";
            } else {
                // Holding both keys now and then covers that case too. Once the target column is
                // reached neither key is held, but ShiftPiece is still called.
                const bool both = chance(gen) < 0.05;
                g.LeftHeld = static_cast<tumblo::Byte>(both || target.x < g.PieceX);
                g.RightHeld = static_cast<tumblo::Byte>(both || target.x > g.PieceX);
                g.ShiftPiece();
            }
            // A redraw shows that the move took effect and put the piece on Board. Once set, the
            // flag stays set.
            tally.pieceDrawn = tally.pieceDrawn || window.showBoard != shown;
            ++stats.moves;
            if (!check(what))
                return;
        }
        if (chance(gen) < 0.01) // the hidden mode's piece choice
            g.NextPiece = g.PieceCatalogue[std::uniform_int_distribution<int>(1, 25)(gen)];

        // Read before the step, because locking moves CurrentSlot on to the next piece.
        const std::int32_t points = g.ActiveScores[g.CurrentSlot];
        const long hiddenBefore = window.hiddenRows, nextBefore = window.showNext;
        g.StepDown();
        ++stats.steps;
        tally.pieceDrawn = true;
        // A new ShowNextPiece call is taken as a lock. Two hidden rows with 10 points for the
        // piece would add 160 to the tally.
        if (window.showNext != nextBefore) {
            static constexpr int kBonus[] = {0, 50, 150, 450, 1350, 4050};
            const long rows = window.hiddenRows - hiddenBefore;
            // More than five rows adds an absurd amount, so the score check fails instead of the
            // index running past the table.
            tally.score += points + (rows <= 5 ? kBonus[rows] : 1000000);
            tally.lines += rows;
            ++stats.locks;
            target = soak::ChooseTarget(g, skill, gen);
        }
        if (!check("StepDown"))
            return;
    }
    if (window.endGames > 0) {
        // Every further gravity step finds the same stuck piece and changes nothing.
        const tumblo::BoardGrid board = g.Board;
        const std::int32_t score = g.Score;
        // One more step must report EndGame a second time, which makes the count 2, and leave the
        // board and score alone.
        g.StepDown();
        if (!(board == g.Board) || score != g.Score || window.endGames != 2) {
            ++stats.violations;
            stats.messages.push_back("seed " + std::to_string(seed) + ": a step after the end changed the game");
        }
    }
    // Reached only when no check cut the game short, which is why the test can compare this count
    // with the number requested.
    ++stats.games;
    stats.lines += g.Lines;
    stats.rises += window.banners - bannersAtStart;
}

TEST(EngineSoak, InvariantsHoldThroughManyGames)
{
    const long games = EnvNumber("TUMBLO_SOAK_GAMES", kDefaultGames);
    const std::uint64_t seed = static_cast<std::uint64_t>(EnvNumber("TUMBLO_SOAK_SEED", 1));
    Stats stats;
    for (long i = 0; i < games; ++i)
        PlayGame(seed * 1000003ULL + static_cast<std::uint64_t>(i), stats);
    std::printf("soak: %ld games, %ld steps, %ld moves, %ld locks, %ld rows cleared, %ld level rises, %ld violations\n",
                stats.games, stats.steps, stats.moves, stats.locks, stats.lines, stats.rises, stats.violations);
    for (const std::string &message : stats.messages)
        std::printf("  %s\n", message.c_str());
    EXPECT_EQ(stats.violations, 0);
    EXPECT_EQ(stats.games, games);
}

} // namespace
