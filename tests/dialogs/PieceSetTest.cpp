// SPDX-License-Identifier: GPL-3.0-or-later
// The piece set dialog's presets, its restoring close, and its exchange with the play state.
#include "DialogDriver.h"
#include "GlyphButton.h"
#include "PieceSetExchange.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <optional>

#include <string>

using namespace tumblo;

namespace {

// Ticks written as 25 characters, '#' for a tick, type 1 first.
const std::string kSeven = "#######..................";
// Types 1 to 8 and 10 to 15; type 9 is left out.
const std::string kFourteen = "########.######..........";

// Holds one play state and one dialog per test. A test changes the dialog inside Exchange, through
// the work it passes in, and then compares both sides with ExpectChosen. Successive exchanges in a
// test use the same window and play state, so each one starts from what the previous one left.
struct PieceSet : ::testing::Test {
    Game game;
    // Built the first time a test reaches it, as the game builds it on its first opening: the
    // exchanges meet a window built after the play state was set.
    TForm2 &dialog() const
    {
        if (!m_dialog)
            m_dialog.emplace();
        return *m_dialog;
    }
    // Mutable because the const readers below may be the first to need the window and so build it.
    mutable std::optional<TForm2> m_dialog;
    Array1<QCheckBox *, kTypeCount> boxes;

    void SetUp() override
    {
        game.InitStartupState();
        game.FillCatalogue();
    }

    void Exchange(CloseBy way, std::function<void()> work = {})
    {
        // The answer must be queued before the exchange, which blocks in the dialog's modal loop:
        // the timer fires inside that loop, runs the work and closes the window. Queued
        // afterwards, it would come too late to close it.
        AnswerWhenOpen(dialog(), *dialog().BitBtn1, *dialog().BitBtn2, way, std::move(work));
        PieceSetExchange(game, dialog(), boxes);
    }

    std::string DialogTicks() const
    {
        std::string ticks;
        for (int n = 1; n <= kTypeCount; ++n)
            ticks += dialog().CheckBoxes[n]->isChecked() ? '#' : '.';
        return ticks;
    }
    int DialogSet() const
    {
        // 0 when no button is checked, which matches no set and so fails the comparison.
        return dialog().RadioButton1->isChecked() ? 1 : dialog().RadioButton2->isChecked() ? 2
               : dialog().RadioButton3->isChecked()                                     ? 3
                                                                                      : 0;
    }
    std::string ChosenTicks() const
    {
        std::string ticks;
        for (int n = 1; n <= kTypeCount; ++n)
            ticks += game.ChosenTypes[n] != 0 ? '#' : '.';
        return ticks;
    }
    int ChosenSet() const
    {
        // Turns the three flags into a set number. Flags 1 and 2 together would also give 3, so
        // ExpectChosen checks separately that the flags add up to 1.
        return game.ChosenSet[1] * 1 + game.ChosenSet[2] * 2 + game.ChosenSet[3] * 3;
    }
    void SetTicks(const std::string &ticks)
    {
        // Needs one character per type, as the string counts from 0 and the boxes from 1. Only
        // boxes that really change emit toggled, so ticks that already match leave the selected
        // set as it is.
        for (int n = 1; n <= kTypeCount; ++n)
            dialog().CheckBoxes[n]->setChecked(ticks[n - 1] == '#');
    }
    // Expects the play state and the dialog to agree after an exchange, and the enabled types to
    // equal the chosen ones.
    void ExpectChosen(int set, const std::string &ticks) const
    {
        EXPECT_EQ(ChosenSet(), set);
        EXPECT_EQ(ChosenTicks(), ticks);
        EXPECT_EQ(game.ChosenSet[1] + game.ChosenSet[2] + game.ChosenSet[3], 1);
        for (int n = 1; n <= kTypeCount; ++n)
            EXPECT_EQ(game.PieceTypeEnabled[n], game.ChosenTypes[n]) << "type " << n;
        EXPECT_EQ(DialogSet(), set);
        EXPECT_EQ(DialogTicks(), ticks);
    }
};

} // namespace

TEST_F(PieceSet, AtStartTheDialogShowsTheSevenSet)
{
    EXPECT_EQ(DialogSet(), 1);
    EXPECT_EQ(DialogTicks(), kSeven);
}

TEST_F(PieceSet, PresetsTickExactlyTheirBoxesAndStaySelected)
{
    Exchange(CloseBy::OkButton, [&] {
        dialog().RadioButton2->click();
        EXPECT_EQ(DialogTicks(), kFourteen);
        EXPECT_EQ(DialogSet(), 2);
        SetTicks("#.#.#.#.#.#.#.#.#.#.#.#.#"); // by hand: custom
        EXPECT_EQ(DialogSet(), 3);
        dialog().RadioButton1->click();
        EXPECT_EQ(DialogTicks(), kSeven);
        EXPECT_EQ(DialogSet(), 1);
        dialog().RadioButton2->click();
    });
    ExpectChosen(2, kFourteen);
}

TEST_F(PieceSet, TickingABoxSelectsCustomEvenWhenTheResultIsAPreset)
{
    // The two clicks cancel out, so the ticks are those of the seven again while the set has moved
    // to 3. The set therefore cannot be worked out from the ticks alone.
    Exchange(CloseBy::OkButton, [&] {
        dialog().CheckBoxes[7]->click();
        dialog().CheckBoxes[7]->click();
        EXPECT_EQ(DialogTicks(), kSeven);
    });
    ExpectChosen(3, kSeven);
}

TEST_F(PieceSet, SelectingCustomChangesNoBox)
{
    Exchange(CloseBy::OkButton, [&] { dialog().RadioButton3->click(); });
    ExpectChosen(3, kSeven);
    Exchange(CloseBy::OkButton, [&] {
        dialog().RadioButton2->click();
        dialog().RadioButton3->click();
    });
    ExpectChosen(3, kFourteen);
}

TEST_F(PieceSet, OkKeepsTheChoiceAndReopeningShowsIt)
{
    struct Case {
        CloseBy way;
        std::string ticks;
    };
    for (const Case &c : {Case{CloseBy::OkButton, "#.......#..........#....#"},
                          Case{CloseBy::EnterKey, "...............##########"}}) {
        SCOPED_TRACE(CloseByName(c.way).toStdString());
        Exchange(c.way, [&] { SetTicks(c.ticks); });
        ExpectChosen(3, c.ticks);
        // Reopened with Cancel only to read what the window shows; the check after it confirms
        // that looking changed nothing.
        Exchange(CloseBy::CancelButton, [&] {
            EXPECT_EQ(DialogTicks(), c.ticks);
            EXPECT_EQ(DialogSet(), 3);
        });
        ExpectChosen(3, c.ticks);
    }
}

TEST_F(PieceSet, AnEmptyChoiceBecomesTypeOneChosenByHand)
{
    Exchange(CloseBy::OkButton, [&] { SetTicks(std::string(25, '.')); });
    ExpectChosen(3, "#........................");
}

TEST_F(PieceSet, EveryWayButOkGivesBackTheStateAtShowing)
{
    const std::string custom = "..........###############";
    struct Start {
        int set;
        std::string ticks;
    };
    struct Change {
        const char *name;
        std::function<void(TForm2 &)> apply;
    };
    const Change changes[] = {
        {"tick a box", [](TForm2 &d) { d.CheckBoxes[20]->click(); }},
        {"choose the fourteen", [](TForm2 &d) { d.RadioButton2->click(); }},
        {"choose the seven", [](TForm2 &d) { d.RadioButton1->click(); }},
        {"choose custom", [](TForm2 &d) { d.RadioButton3->click(); }},
        {"untick everything",
         [](TForm2 &d) {
             for (int n = 1; n <= kTypeCount; ++n)
                 d.CheckBoxes[n]->setChecked(false);
         }},
    };
    // 4 starts, 5 changes and 3 ways make 60 rounds on the same window. The last start has the
    // seven's ticks under custom, so a restore that guessed the set from the ticks would fail.
    for (const Start &start : {Start{1, kSeven}, Start{2, kFourteen}, Start{3, custom}, Start{3, kSeven}}) {
        for (const Change &change : changes) {
            for (CloseBy way : {CloseBy::CancelButton, CloseBy::EscKey, CloseBy::CloseBox}) {
                SCOPED_TRACE(testing::Message() << "set " << start.set << " " << start.ticks << ", "
                                                << change.name << ", " << CloseByName(way).toStdString());
                // Reach the starting state through a confirmed opening.
                Exchange(CloseBy::OkButton, [&] {
                    // Ticks first, button second: a changed box selects custom, so the other order
                    // would turn sets 1 and 2 into 3. The button is still needed for set 3,
                    // because ticks that already match select nothing.
                    SetTicks(start.ticks);
                    QRadioButton *buttons[] = {dialog().RadioButton1, dialog().RadioButton2,
                                               dialog().RadioButton3};
                    buttons[start.set - 1]->setChecked(true);
                });
                ExpectChosen(start.set, start.ticks);

                Exchange(way, [&] { change.apply(dialog()); });
                ExpectChosen(start.set, start.ticks);
            }
        }
    }
}

TEST_F(PieceSet, TheBoxListIsBuiltOnTheFirstOpening)
{
    EXPECT_EQ(game.CheckBoxListPending, 1);
    // Even a cancelled opening fills the list and clears the pending flag. Focus and position are
    // read inside the modal loop, while the window is on screen.
    Exchange(CloseBy::CancelButton, [&] {
        EXPECT_EQ(dialog().focusWidget(), dialog().BitBtn1);
        EXPECT_TRUE(IsCentredOnScreen(dialog()));
    });
    EXPECT_EQ(game.CheckBoxListPending, 0);
    for (int n = 1; n <= kTypeCount; ++n)
        EXPECT_EQ(boxes[n], dialog().CheckBoxes[n]) << "box " << n;
}

TEST_F(PieceSet, OpeningChangesNothingWhenTheDialogAlreadyMatches)
{
    // Counts real changes of state, so 0 shows that the exchange does not clear the boxes and tick
    // them again, which the final ticks alone would not reveal.
    int boxChanges = 0;
    for (int n = 1; n <= kTypeCount; ++n)
        QObject::connect(dialog().CheckBoxes[n], &QCheckBox::toggled, [&] { ++boxChanges; });
    Exchange(CloseBy::CancelButton);
    EXPECT_EQ(boxChanges, 0);
    ExpectChosen(1, kSeven);
}
