// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check: generated games run through the driver and through the second model must agree line by line.
#include "Replay.h"
#include "RulesModel.h"
#include "ScriptGen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Sanitized builds check fewer games by default; TUMBLO_CROSSCHECK_GAMES sets the count either way.
int CrossCheckGames()
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the address sanitizer with __SANITIZE_ADDRESS__, Clang through __has_feature. The
// two #if lines stay nested because a preprocessor without __has_feature cannot parse a call to
// it, even behind a defined() test.
#define TUMBLO_CROSSCHECK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TUMBLO_CROSSCHECK_SANITIZED)
    int games = 60;
#else
    int games = 300;
#endif
    // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all leave the default count
    // in place.
    if (const char *text = std::getenv("TUMBLO_CROSSCHECK_GAMES"); text != nullptr && std::atoi(text) > 0)
        games = std::atoi(text);
    return games;
}

TEST(CrossCheck, DriverMatchesTheModelOnGeneratedGames)
{
    const int games = CrossCheckGames();
    // The fixed seed gives the same random sequence on every run, so a reported game can be
    // reproduced. The one generator is passed on from game to game, so each script continues the
    // sequence.
    std::mt19937_64 gen(20240611);
    int mismatches = 0, exhausted = 0;
    // What the games reached, so a generator that stops reaching a rule shows up here.
    std::map<std::string, int> seen;
    // Stops after three mismatches, since one broken rule could otherwise fill the log with
    // hundreds of scripts.
    for (int g = 0; g < games && mismatches < 3; ++g) {
        const std::vector<std::string> script = replaytest::GenerateScript(gen);
        const model::Expected want = model::RunScript(script);
        const replaytest::Outcome got = replaytest::RunReplay(script);
        exhausted += want.status == 3 ? 1 : 0;
        // Adding 0 still creates the map entry, so an operation that no game reached stays in the
        // map with count 0 and fails the check at the end.
        for (const std::string &line : want.lines)
            for (const char *op : {"HideWellRow", "StartLevelBanner", "EndGame", "ShowBoard", "\"Lines\""})
                seen[op] += line.find(op) != std::string::npos ? 1 : 0;
        // Starts at 1 because each line is compared with the one before it: an interval set
        // straight after a row is hidden counts as a level rise.
        for (std::size_t i = 1; i < want.lines.size(); ++i)
            if (want.lines[i].find("SetFallInterval") != std::string::npos
                && want.lines[i - 1].find("HideWellRow") != std::string::npos)
                ++seen["level rise"];
        // The closing comma keeps "ms":30 from also matching 300 or 3000.
        for (const std::string &line : want.lines)
            for (const char *rows : {"\"row\":27,", "\"ms\":30,"})
                seen[rows] += line.find(rows) != std::string::npos ? 1 : 0;
        // Equal line counts are required before the loop, which indexes both lists with one
        // counter. If status or count differ, the loop is skipped and first stays 0.
        bool same = got.status == want.status && got.lines.size() == want.lines.size();
        std::size_t first = 0;
        // The counter still advances after a failed comparison, so a difference at index 4 leaves
        // first at 5. That is why the report below uses first - 1. Canonical is only called for
        // lines whose bytes differ.
        for (; same && first < got.lines.size(); ++first)
            same = got.lines[first] == want.lines[first]
                   || replaytest::Canonical(got.lines[first]) == replaytest::Canonical(want.lines[first]);
        if (!same) {
            ++mismatches;
            std::string text;
            for (const std::string &line : script)
                text += line + "\n";
            ADD_FAILURE() << "game " << g << ": status " << got.status << " vs model " << want.status << ", lines "
                          << got.lines.size() << " vs " << want.lines.size() << ", first difference at line "
                          << (first == 0 ? 0 : first - 1) << "\n driver: "
                          << (first > 0 && first - 1 < got.lines.size() ? got.lines[first - 1] : "")
                          << "\n model:  "
                          << (first > 0 && first - 1 < want.lines.size() ? want.lines[first - 1] : "")
                          << "\n stderr: " << got.err << "\n script:\n" << text.substr(0, 4000);
        }
    }
    // Some scripts run the queue dry on purpose; most must play through.
    EXPECT_LT(exhausted, games / 2);
    std::printf("cross-checked %d games, %d ended on an empty queue\n", games, exhausted);
    for (const auto &[what, count] : seen) {
        std::printf("  %s: %d lines\n", what.c_str(), count);
        EXPECT_GT(count, 0) << what;
    }
}

} // namespace
