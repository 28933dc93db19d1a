// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard repeat filter: release+press pairs, flagged or not, are neither a release nor a new press.
#include "PlayFixture.h"

#include "KeyRepeatFilter.h"
#include "PlayInput.h"

#include <QApplication>
#include <QKeyEvent>

#include <string>

namespace tumblo::test {
namespace {

using Kind = KeyRepeatFilter::Kind;

// A step: 'p' press, 'r' release, 'f' flush; key, timestamp, flagged as a repeat.
struct Step {
    char what;
    int key;
    // A release and a press of the same key with the same time count as one repeat, except at time
    // 0, which pairs with nothing.
    std::uint64_t time;
    // Reaches the filter for a press only; release() takes no flag, so on an 'r' step it has no
    // effect.
    bool flagged;
};

// Feeds the steps to a new filter and writes down what it lets through, so "P1 R1 " means key 1
// pressed and then released. A release is held back until the next step shows what it was: a
// matching press swallows it, while another press, another release or a flush lets it out first.
// The text is declared before the filter because the filter's callback writes to it by reference
// and must not outlive it.
std::string run(std::initializer_list<Step> steps)
{
    std::string out;
    KeyRepeatFilter filter([&](Kind kind, int key) {
        out += kind == Kind::Press ? 'P' : 'R';
        out += std::to_string(key);
        out += ' ';
    });
    for (const Step &s : steps) {
        if (s.what == 'p')
            filter.press(s.key, s.time, s.flagged);
        else if (s.what == 'r')
            filter.release(s.key, s.time);
        else
            filter.flush();
    }
    return out;
}

TEST(KeyRepeatFilter, SortsRepeatsFromRealReleases)
{
    struct Case {
        const char *name;
        // An initializer_list does not own its steps. They last as long as the cases array because
        // each list is written directly in the array's initializer; a list made elsewhere and
        // copied in would be left dangling.
        std::initializer_list<Step> steps;
        const char *expected;
    };
    // In the first case the release at 50 waits, the press at 50 cancels it, and the flush finds
    // nothing, which leaves "P1 P1 ". With a release at 90 and an unflagged press at 95 the times
    // differ, so R1 comes out before the second P1.
    const Case cases[] = {
        {"unflagged pair, same time", {{'p', 1, 10, false}, {'r', 1, 50, false}, {'p', 1, 50, false}, {'f', 0, 0, false}}, "P1 P1 "},
        {"flagged pair", {{'p', 1, 10, false}, {'r', 1, 50, true}, {'p', 1, 50, true}, {'f', 0, 0, false}}, "P1 P1 "},
        {"flagged press, other time", {{'p', 1, 10, false}, {'r', 1, 50, false}, {'p', 1, 51, true}}, "P1 P1 "},
        {"real release", {{'p', 1, 10, false}, {'r', 1, 90, false}, {'f', 0, 0, false}}, "P1 R1 "},
        {"re-press later", {{'p', 1, 10, false}, {'r', 1, 90, false}, {'p', 1, 95, false}}, "P1 R1 P1 "},
        {"other key's press flushes first", {{'p', 1, 10, false}, {'r', 1, 90, false}, {'p', 2, 90, false}}, "P1 R1 P2 "},
        {"two releases in a row", {{'r', 1, 90, false}, {'r', 2, 91, false}, {'f', 0, 0, false}}, "R1 R2 "},
        {"flush with nothing held back", {{'f', 0, 0, false}}, ""},
        {"the program's own events pair with nothing", {{'p', 1, 0, false}, {'r', 1, 0, false}, {'p', 1, 0, false}}, "P1 R1 P1 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(c.steps), c.expected) << c.name;
}

class RepeatEventsTest : public PlayTest {
protected:
    // sendEvent delivers at once, so the form has handled the key by the time this returns and the
    // state can be checked on the next line.
    void send(QEvent::Type type, int key, std::uint64_t time, bool flagged, const QString &text = {})
    {
        QKeyEvent event(type, key, Qt::NoModifier, text, flagged);
        // The time has to be set by hand: an event left at 0 would pair with nothing, and each
        // repeat would look like a real release.
        event.setTimestamp(time);
        QApplication::sendEvent(&form(), &event);
    }
};

TEST_F(RepeatEventsTest, AHeldArrowKeepsRepeatingThroughUnflaggedPairs)
{
    startGame();
    form().Timer1Timer();
    const Byte x = game().PieceX;
    send(QEvent::KeyPress, Qt::Key_Left, 100, false);
    EXPECT_EQ(game().PieceX, x - 1);
    send(QEvent::KeyRelease, Qt::Key_Left, 600, false);
    send(QEvent::KeyPress, Qt::Key_Left, 600, false);
    // The press at 600 has already swallowed the release, so this flush must find nothing to let
    // out.
    form().input().flushRelease();
    send(QEvent::KeyRelease, Qt::Key_Left, 630, true);
    send(QEvent::KeyPress, Qt::Key_Left, 630, true);
    form().input().flushRelease();
    EXPECT_EQ(game().LeftHeld, 1);
    EXPECT_EQ(game().RepeatOn, 1);
    // The keyboard's own repeats move nothing: the piece is still one column from its start after
    // two of them. Shifting while the key is held is the work of Timer2.
    EXPECT_EQ(game().PieceX, x - 1);
    EXPECT_TRUE(form().Timer2->isEnabled());

    send(QEvent::KeyRelease, Qt::Key_Left, 700, false);
    EXPECT_EQ(game().LeftHeld, 1); // held back for its grace time
    // Stands in for the end of the grace time, so the test need not wait for it.
    form().input().flushRelease();
    EXPECT_EQ(game().LeftHeld, 0);
    EXPECT_FALSE(form().Timer2->isEnabled());
}

TEST_F(RepeatEventsTest, PHeldActsOnceOnItsRealRelease)
{
    startUp();
    send(QEvent::KeyPress, Qt::Key_P, 100, false, QStringLiteral("p"));
    // If one of these releases got through, the game would start on it, and a second one would
    // pause it again.
    for (std::uint64_t t : {500, 530, 560}) {
        send(QEvent::KeyRelease, Qt::Key_P, t, false, QStringLiteral("p"));
        send(QEvent::KeyPress, Qt::Key_P, t, false, QStringLiteral("p"));
    }
    form().input().flushRelease();
    EXPECT_EQ(game().GameOver, 1);
    // No press follows this one, so the flush lets it out and P acts for the first time.
    send(QEvent::KeyRelease, Qt::Key_P, 800, false, QStringLiteral("p"));
    form().input().flushRelease();
    EXPECT_EQ(game().GameOver, 0);
    EXPECT_EQ(game().Paused, 0);
}

TEST_F(RepeatEventsTest, AReleaseHeldBackWhenAModalWindowOpensWaitsForItToClose)
{
    startUp();
    send(QEvent::KeyPress, Qt::Key_P, 100, false, QStringLiteral("p"));
    send(QEvent::KeyRelease, Qt::Key_P, 200, false, QStringLiteral("p"));
    // Begins as true so that the check below also fails if no modal window ever opened.
    bool startedWhileOpen = true;
    // Set up before A1Click, which does not return until the window is closed; the polling runs
    // inside that window's own event loop.
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        form().input().flushRelease();
        startedWhileOpen = game().GameOver == 0;
        modal->close();
    });
    form().A1Click();
    EXPECT_FALSE(startedWhileOpen);
    // The release was kept through the modal window and not dropped, so by the end of this flush P
    // has started the game.
    form().input().flushRelease();
    EXPECT_EQ(game().GameOver, 0);
}

TEST_F(RepeatEventsTest, EveryPressTypesItsCharacterRepeatsIncluded)
{
    startUp();
    // "Q" then "Q" again by the keyboard's repeat: the doubled first character breaks the run.
    send(QEvent::KeyPress, Qt::Key_Q, 100, false, QStringLiteral("Q"));
    EXPECT_EQ(game().CodePos, 1);
    send(QEvent::KeyRelease, Qt::Key_Q, 500, true, QStringLiteral("Q"));
    send(QEvent::KeyPress, Qt::Key_Q, 500, true, QStringLiteral("Q"));
    // Unlike the arrows and P, typed characters do count repeats: the second Q takes the position
    // from 1 back to 0.
    EXPECT_EQ(game().CodePos, 0);
    // Keys that type nothing leave the run alone; Enter types one character.
    send(QEvent::KeyPress, Qt::Key_Q, 900, false, QStringLiteral("Q"));
    // Control and the arrow carry no text, so the position stays at 1, while the "\r" of Return is
    // a character and sets it back to 0.
    send(QEvent::KeyPress, Qt::Key_Control, 910, false);
    send(QEvent::KeyPress, Qt::Key_Left, 920, false);
    EXPECT_EQ(game().CodePos, 1);
    send(QEvent::KeyPress, Qt::Key_Return, 930, false, QStringLiteral("\r"));
    EXPECT_EQ(game().CodePos, 0);
}

} // namespace
} // namespace tumblo::test
