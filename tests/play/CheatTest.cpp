// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden mode: the sequence that switches it, and what letters and digits do under it.
#include "PlayFixture.h"

#include "CellBoard.h"
#include "KeyCodes.h"

#include <QLabel>

namespace tumblo::test {
namespace {

// Drives the form's key-press handler with whole strings and reads the outcome from the game
// state, the preview cells, the timer and the labels. The sequence is a toggle, so each test has
// to keep track of whether the mode is on before typing it again.
class CheatTest : public PlayTest {
protected:
    void type(const QString &text)
    {
        for (const QChar ch : text)
            form().FormKeyPress(ch);
    }
    // Call only with the mode off, as the sequence would otherwise switch it off. A failed
    // assertion here leaves this helper but not the calling test.
    void switchOn()
    {
        type(QStringLiteral("Q MARS DOG"));
        ASSERT_EQ(game().CheatMode, 1);
    }
};

TEST_F(CheatTest, TheSequenceSwitchesTheModeOnAndOff)
{
    startUp();
    type(QStringLiteral("Q MARS DO"));
    EXPECT_EQ(game().CheatMode, 0);
    // Nine characters matched, blanks included; the tenth completes the sequence and returns the
    // position to 0.
    EXPECT_EQ(game().CodePos, 9);
    type(QStringLiteral("G"));
    EXPECT_EQ(game().CheatMode, 1);
    EXPECT_EQ(game().CodePos, 0);
    type(QStringLiteral("Q MARS DOG"));
    EXPECT_EQ(game().CheatMode, 0);
}

TEST_F(CheatTest, WhatDoesNotSwitchTheMode)
{
    startUp();
    // The doubled first character breaks the run and does not start a new one.
    type(QStringLiteral("QQ MARS DOG"));
    EXPECT_EQ(game().CheatMode, 0);
    type(QStringLiteral("Q MARS DOG"));
    EXPECT_EQ(game().CheatMode, 1);
    type(QStringLiteral("Q MARS DOG"));
    // The mode is off by now, so a match that ignored case would switch it on again.
    type(QStringLiteral("q mars dog"));
    EXPECT_EQ(game().CheatMode, 0);
}

TEST_F(CheatTest, LettersAndDigitsDoNothingWithTheModeOff)
{
    startUp();
    const PieceGrid next = game().NextPiece;
    type(QStringLiteral("gz9"));
    EXPECT_EQ(game().NextPiece, next);
    EXPECT_EQ(game().Level, 1);
}

TEST_F(CheatTest, LettersChooseTheNextPieceAndKeepItsSlot)
{
    startGame();
    switchOn();
    const Byte slot = game().NextSlot;
    struct Case {
        char letter;
        int type;
    };
    // Types follow the alphabet up to o = 15, then skip p: q, the 17th letter, gives 16 and z, the
    // 26th, gives 25.
    for (const Case c : {Case{'g', 7}, Case{'q', 16}, Case{'z', 25}, Case{'a', 1}, Case{'o', 15}}) {
        type(QString(QChar(c.letter)));
        EXPECT_EQ(game().NextPiece, game().PieceCatalogue[c.type]) << c.letter;
        EXPECT_EQ(game().NextSlot, slot);
    }
    // The loop above ended on o, so the preview must show type 15.
    for (int r = 1; r <= 5; ++r)
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ(form().Cells->previewCellVisible(r, col), game().PieceCatalogue[1 + 14].at(r, col) == 1);
    const PieceGrid chosen = game().NextPiece;
    type(QStringLiteral("pP0A"));
    EXPECT_EQ(game().NextPiece, chosen);
}

TEST_F(CheatTest, DigitsSetLevelAndIntervalButNotTheRememberedInterval)
{
    startGame();
    switchOn();
    pressKey(kVkDown);
    EXPECT_EQ(form().Timer1->interval(), 30);
    type(QStringLiteral("9"));
    EXPECT_EQ(game().Level, 9);
    EXPECT_EQ(form().Label6->text(), QStringLiteral("9"));
    EXPECT_EQ(game().BannerTicks, 100);
    EXPECT_EQ(game().LevelInterval, 1000);
    // With Down still held, the digit replaces the fast interval of 30 at once; release then
    // restores LevelInterval, still 1000, although the level stays 3.
    type(QStringLiteral("3"));
    EXPECT_EQ(form().Timer1->interval(), 400);
    releaseKey(kVkDown);
    EXPECT_EQ(form().Timer1->interval(), 1000);
    EXPECT_EQ(game().Level, 3);
}

TEST_F(CheatTest, TheCompletingCharacterActsUnderTheOldMode)
{
    startUp();
    type(QStringLiteral("Q MARS DOG"));
    // Typed with the mode on: the sequence's characters are capitals and blanks, which choose nothing.
    const PieceGrid next = game().NextPiece;
    // If capitals counted as letters, the final G would choose type 7.
    type(QStringLiteral("Q MARS DOG"));
    EXPECT_EQ(game().NextPiece, next);
    EXPECT_EQ(game().CheatMode, 0);
}

} // namespace
} // namespace tumblo::test
