// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's protocol: the documented example, a short game, every error and its status.
#include "Replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using replaytest::Canonical;
using replaytest::Fields;
using replaytest::RunReplay;

namespace {

// Only the 13th flag is 1, so every piece is the single block: one cell in the middle of its 5x5
// grid.
const std::string kOnlySingleBlock = "enabled 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0";

// Expected and actual lines both go through this, so that they are compared in the same canonical
// form.
std::vector<std::string> Canon(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    for (const std::string &line : lines)
        out.push_back(Canonical(line));
    return out;
}

TEST(ReplayProtocol, DocumentedExample)
{
    const auto run = RunReplay("rand 0.5 0.1\nnewgame\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Four operations from newgame, then the dump.
    ASSERT_EQ(run.lines.size(), 5u);
    const std::vector<std::string> ops(run.lines.begin(), run.lines.end() - 1);
    EXPECT_EQ(Canon(ops), Canon({R"({"op":"NamePieceSet","name":"任天堂型"})", R"({"op":"ShowCounters"})",
                                 R"({"op":"SetFallInterval","ms":1000})", R"({"op":"ShowFirstPiece"})"}));
    auto dump = Fields(run.lines.back());
    // The draw 0.5 leads to slot 4 and 0.1 to slot 1. Both numbers are used up, hence RandomLeft 0
    // below.
    EXPECT_EQ(dump["CurrentSlot"], "4");
    EXPECT_EQ(dump["NextSlot"], "1");
    EXPECT_EQ(dump["PendingSlot"], "4");
    // This is 1 right after newgame and 0 in the startup dump, so a 1 here does not mean that the
    // game has ended.
    EXPECT_EQ(dump["GameOver"], "1");
    EXPECT_EQ(dump["FirstGame"], "0");
    EXPECT_EQ(dump["RandomLeft"], "0");
    EXPECT_EQ(dump["PieceY"], "1"); // one row above the entry row 2 of type 4
    EXPECT_EQ(dump["CurrentPiece"], R"(["00000","00100","00100","00110","00000"])");
}

// No game is started, so the values are those the driver begins with. The key list is compared
// whole: adding, removing or renaming a key in the dump means changing it here too.
TEST(ReplayProtocol, DumpHasExactlyTheListedKeysAndStartupValues)
{
    const auto run = RunReplay("dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const auto dump = Fields(run.lines[0]);
    std::vector<std::string> keys;
    for (const auto &field : dump)
        keys.push_back(field.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"ActiveCount", "ActiveScores", "Board", "CurrentPiece", "CurrentSlot",
                                              "FirstGame", "GameOver", "Level", "LevelInterval", "Lines", "NextPiece",
                                              "NextSlot", "PendingSlot", "PieceX", "PieceY", "RandomLeft", "Score",
                                              "SettledBoard", "SpawnX", "SpawnY", "SquareSlot", "StartLevel",
                                              "StartRows"}));
    EXPECT_EQ(dump.at("StartLevel"), "1");
    EXPECT_EQ(dump.at("StartRows"), "0");
    EXPECT_EQ(dump.at("FirstGame"), "1");
    EXPECT_EQ(dump.at("GameOver"), "0");
    const std::string zeroRow = "\"0000000000000000\"";
    // Row 1 is placed here without a comma and the loop adds rows 2 to 29, giving 29 rows of 16
    // columns.
    std::string zeroBoard = "[" + zeroRow;
    for (int r = 2; r <= 29; ++r)
        zeroBoard += "," + zeroRow;
    EXPECT_EQ(dump.at("Board"), zeroBoard + "]");
    EXPECT_EQ(dump.at("CurrentPiece"), R"(["00000","00000","00000","00000","00000"])");
}

// Single blocks with one gap in a start row at the entry column: the first block fills it.
TEST(ReplayProtocol, ShortGameClearsARowThenStacksToTheTop)
{
    // The second newgame builds the start row. Its first 12 draws decide columns 3 to 14, so the
    // seventh, 0.9, leaves the gap in column 9. The two zeros after them are for the pieces.
    std::vector<std::string> script = {kOnlySingleBlock, "rand 0 0", "newgame", "startrows   1", "# row 27, gap in column 9",
                                       "rand 0 0 0 0 0 0 0.9 0 0 0 0 0", "rand 0 0", "newgame"};
    // After 25 steps PieceY is 25. The block's cell lies two rows below the top of its grid, so it
    // is in row 27, inside the gap but not yet settled.
    for (int i = 0; i < 25; ++i)
        script.push_back("step");
    script.push_back("dump");
    // Queued just before the step that lands the block, because bringing in the next piece takes
    // one draw.
    script.push_back("rand 0");
    script.push_back("step");
    script.push_back("dump");
    const auto run = RunReplay(script);
    ASSERT_EQ(run.status, 0) << run.err;
    // Keeps the index n - 7 below within range.
    ASSERT_GE(run.lines.size(), 8u);
    const std::size_t n = run.lines.size();
    // The script ends with a dump, the five operations of the landing step and another dump, which
    // puts the first dump seven lines from the end.
    const auto before = Fields(run.lines[n - 7]);
    EXPECT_EQ(before.at("PieceY"), "25");
    EXPECT_EQ(before.at("Score"), "0");
    EXPECT_EQ(Canon({run.lines.begin() + static_cast<long>(n) - 6, run.lines.end() - 1}),
              Canon({R"({"op":"HideWellRow","row":27})", R"({"op":"ShowBoard"})", R"({"op":"ShowCounters"})",
                     R"({"op":"ShowNextPiece"})", R"({"op":"ShowBoard"})"}));
    const auto after = Fields(run.lines.back());
    // 10 for the block, the same amount each stacked block adds further down, and 50 for the
    // cleared row.
    EXPECT_EQ(after.at("Score"), "60");
    EXPECT_EQ(after.at("Lines"), "1");
    EXPECT_EQ(after.at("PieceY"), "1");
    // The cleared well holds only the new piece at its entry.
    const std::string board = after.at("Board");
    // One character for the bracket, then 19 for each of four rows: 16 digits, two quotes and a
    // comma. The new block is at column 9 of row 3, two rows below its PieceY of 1.
    EXPECT_EQ(board.substr(0, 1 + 4 * 19), R"(["2222222222222222","2222222222222222","2200000010000022","2200000000000022",)");

    // 24 more blocks fill column 9 from row 27 up to row 4; the next one cannot leave row 3.
    std::vector<std::string> stack = script;
    stack.push_back("rand 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    // More than enough: a block needs 25 steps to settle in row 27 and 2 to settle in row 4, and
    // 25 + 24 + ... + 2 is 324. The steps left over must neither score nor draw.
    for (int s = 0; s < 700; ++s)
        stack.push_back("step");
    stack.push_back("dump");
    const auto full = RunReplay(stack);
    ASSERT_EQ(full.status, 0) << full.err;
    int endGames = 0;
    for (const auto &line : full.lines)
        endGames += Canonical(line) == R"({"op":"EndGame"})" ? 1 : 0;
    // Only that the game ended is checked, not how many times the operation was written during the
    // remaining steps.
    EXPECT_GT(endGames, 0);
    const auto last = Fields(full.lines.back());
    EXPECT_EQ(last.at("Score"), std::to_string(60 + 24 * 10));
    EXPECT_EQ(last.at("PieceY"), last.at("SpawnY"));
    // Each of the 24 settled blocks drew one successor, so 30 - 24 leaves 6. The block that got
    // stuck drew none.
    EXPECT_EQ(last.at("RandomLeft"), "6");
}

TEST(ReplayProtocol, SetNameFollowsChosenSetAsUtf8)
{
    const auto run = RunReplay("chosenset 0 1 0\nrand 0 0\nnewgame\nchosenset 0 0 1\nrand 0 0\nnewgame\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(Canonical(run.lines[0]), Canonical(R"({"op":"NamePieceSet","name":"手掌机型"})"));
    // Each newgame here writes four lines, so the second one starts at index 4.
    EXPECT_EQ(Canonical(run.lines[4]), Canonical(R"({"op":"NamePieceSet","name":"自定义型"})"));
}

// One faulty script with the report it must cause. The line number counts from the start of the
// whole input, including the four lines the test puts in front.
struct ErrorCase {
    const char *script;
    const char *message; // after "engine-replay: line N: "
    int line;
    int status;
};

class ReplayErrors : public ::testing::TestWithParam<ErrorCase> {};

// Every error leaves the output of the lines before it whole, and nothing of its own line.
TEST_P(ReplayErrors, ReportsLineReasonAndStatus)
{
    const ErrorCase &c = GetParam();
    const std::string prefix = "rand 0.5 0.1\nnewgame\n\n  # a comment\n";
    const auto good = RunReplay(prefix);
    // The dump after the faulty line must not run: its output would make the lines differ from
    // those of the good run.
    const auto run = RunReplay(prefix + c.script + "\ndump\n");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "engine-replay: line " + std::to_string(c.line) + ": " + c.message + "\n");
    // With status 3 the failing newgame has already written operations before its draw, so the
    // output is longer than that of the prefix alone and is not compared.
    if (c.status == 2) {
        EXPECT_EQ(run.lines, good.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayErrors,
    ::testing::Values(
        ErrorCase{"jump", "unknown command \"jump\"", 5, 2},
        ErrorCase{"Step", "unknown command \"Step\"", 5, 2},
        ErrorCase{"\n\nstartlevel 1 2", "\"startlevel\" takes 1 number, not 2", 7, 2},
        ErrorCase{"step 1", "\"step\" takes no numbers, not 1", 5, 2},
        ErrorCase{"shift 1", "\"shift\" takes 2 numbers, not 1", 5, 2},
        ErrorCase{"enabled 1 1 1", "\"enabled\" takes 25 numbers, not 3", 5, 2},
        ErrorCase{"rand", "\"rand\" takes at least 1 number", 5, 2},
        ErrorCase{"startrows x", "\"x\" is not a number", 5, 2},
        ErrorCase{"startrows 1.0", "\"1.0\" is not a number", 5, 2},
        ErrorCase{"rand 0.5 nan", "\"nan\" is not a number", 5, 2},
        ErrorCase{"rand 0x0.8p0", "\"0x0.8p0\" is not a number", 5, 2},
        ErrorCase{"rand 0.5 .", "\".\" is not a number", 5, 2},
        ErrorCase{"rand 0.5 1", "\"1\" is out of range (0 <= R < 1)", 5, 2},
        ErrorCase{"rand -0.25", "\"-0.25\" is out of range (0 <= R < 1)", 5, 2},
        ErrorCase{"rand 0.99999999999999999999", "\"0.99999999999999999999\" is out of range (0 <= R < 1)", 5, 2},
        ErrorCase{"startlevel 0", "\"0\" is out of range (1 to 9)", 5, 2},
        ErrorCase{"startlevel 10", "\"10\" is out of range (1 to 9)", 5, 2},
        ErrorCase{"startrows 21", "\"21\" is out of range (0 to 20)", 5, 2},
        ErrorCase{"chosenset 0 2 0", "\"2\" is out of range (0 to 1)", 5, 2},
        ErrorCase{"shift -1 0", "\"-1\" is out of range (0 to 1)", 5, 2},
        ErrorCase{"next 26", "\"26\" is out of range (1 to 25)", 5, 2},
        ErrorCase{"level 99999999999999999999", "\"99999999999999999999\" is out of range (1 to 9)", 5, 2},
        ErrorCase{"enabled 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 256", "\"256\" is out of range (0 to 255)", 5, 2},
        ErrorCase{"enabled 0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 255 0 0",
                  "\"enabled\" needs at least one type set to exactly 1", 5, 2},
        ErrorCase{"# nothing queued\nnewgame", "random queue is empty", 6, 3},
        ErrorCase{"rand 0.3\nstartrows 0\nstep\n\nnewgame", "random queue is empty", 9, 3}));

TEST(ReplayProtocol, EmptyQueueFlushesWhatCameBefore)
{
    const auto run = RunReplay("dump\nnewgame\ndump\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "engine-replay: line 2: random queue is empty\n");
    // The dump, then NewGame's operations up to its first draw.
    ASSERT_EQ(run.lines.size(), 4u);
    // Index 0 is the dump and 1 to 3 are newgame's operations. ShowFirstPiece is missing because
    // the pieces are drawn before it.
    EXPECT_EQ(Canonical(run.lines[3]), Canonical(R"({"op":"SetFallInterval","ms":1000})"));
}

// The twelve numbers decide columns 3 to 14 of the start row, so the second one must leave the gap
// in column 4. A reader that loses the last bit would take it for 0.8 and fill the row. The second
// rand line adds exponent forms, with 1e-400 too small for a double and still accepted.
TEST(ReplayProtocol, RealsAreReadExactly)
{
    // 0.8 exactly is a block (r <= 0.8); the next double above it is not.
    const auto run = RunReplay(
        "startrows 1\nrand 0.8 0.80000000000000015543 0.8 0.8 0.8 0.8 0.8 0.8 0.8 0.8 0.8 0.8\n"
        "rand 1e-400 0.1e0\nnewgame\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dump = Fields(run.lines.back());
    const std::string board = dump.at("Board");
    // Searched for in the whole board, so the test does not depend on which row the start row
    // occupies.
    EXPECT_NE(board.find(R"("2210111111111122")"), std::string::npos) << board;
    EXPECT_EQ(dump.at("CurrentSlot"), "1"); // 1e-400 reads as 0
}

TEST(ReplayProtocol, BlankCommentAndSpacedLinesAreAccepted)
{
    // Covers a line of spaces only, a comment after spaces, repeated and trailing spaces, and a
    // last line without a newline.
    const auto run = RunReplay("\n   \n# x\n   #y z\n  rand   0.5    0.1  \nnewgame");
    ASSERT_EQ(run.status, 0) << run.err;
    // The four operations of newgame show that both numbers were read and the unterminated last
    // line was run.
    EXPECT_EQ(run.lines.size(), 4u);
}

} // namespace
