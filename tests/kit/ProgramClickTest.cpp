// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers that run for the program's changes as for the player's, and only on real changes.
#include "ProgramClick.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

using namespace tumblo;

// Attaches handlers to check boxes, radio buttons and scroll bars, changes the controls both from
// code and by simulated mouse and keys, and compares what the handlers logged. The log strings
// hold one entry for each run, so a missing, doubled or misplaced run shows up as a different
// string. Scroll bars are given their range before the handler is attached, so the setting up is
// not logged.
TEST(ProgramClick, CheckBoxRunsOnEveryRealChangeAndSeesTheNewTick)
{
    QWidget window;
    auto *box = new QCheckBox(&window);
    box->setGeometry(0, 0, 17, 17);
    window.show();
    std::string seen;
    OnCheckBoxClick(box, &window, [&] { seen += box->isChecked() ? '1' : '0'; });

    box->setChecked(false); // already unticked
    EXPECT_EQ(seen, "");
    box->setChecked(true);
    box->setChecked(true);
    EXPECT_EQ(seen, "1");
    // The point is the middle of the 17 by 17 box. The click unticks it and logs 0; the space key
    // then ticks it again and logs 1.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(seen, "10");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(seen, "101");
}

TEST(ProgramClick, CheckBoxHandlerRunsBeforeSetCheckedReturns)
{
    QCheckBox first;
    QCheckBox second;
    bool secondRan = false;
    // The handlers form a chain: ticking the first box ticks the second, whose own handler sets
    // secondRan. No event loop runs before the checks, so a handler put off until later would fail
    // them.
    OnCheckBoxClick(&first, &first, [&] { second.setChecked(first.isChecked()); });
    OnCheckBoxClick(&second, &second, [&] { secondRan = true; });
    first.setChecked(true);
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(second.isChecked());
}

TEST(ProgramClick, CheckBoxHandlerEndsWithItsContext)
{
    QCheckBox box;
    int runs = 0;
    {
        // The context dies at the closing brace while the box lives on, and the connection must
        // end with it.
        QObject context;
        OnCheckBoxClick(&box, &context, [&] { ++runs; });
    }
    box.setChecked(true);
    EXPECT_EQ(runs, 0);
}

// The three buttons share a parent, which makes Qt treat them as one exclusive group. Each handler
// logs its button's letter, plus a ! for every other button still selected, so a log of letters
// alone also proves the order of the changes.
struct RadioGroup : ::testing::Test {
    QWidget window;
    QRadioButton *buttons[3];
    std::string log;

    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new QRadioButton(&window);
            buttons[i]->setGeometry(0, 20 * i, 80, 17);
            char name = char('A' + i);
            // i and name are captured by value because both are gone by the time the handler runs.
            OnRadioButtonClick(buttons[i], &window, [this, i, name] {
                log += name;
                // The old selection is already gone when the new button's handler runs.
                for (int j = 0; j < 3; ++j)
                    if (j != i && buttons[j]->isChecked())
                        log += '!';
            });
        }
        window.show();
    }
};

TEST_F(RadioGroup, SelectingRunsOnlyTheSelectedButtonsHandler)
{
    buttons[0]->setChecked(true);
    // This also deselects button A. Had that run A's handler, the log would hold a second A.
    buttons[1]->setChecked(true);
    EXPECT_EQ(log, "AB");
    EXPECT_FALSE(buttons[0]->isChecked());
}

TEST_F(RadioGroup, ReselectingOrDeselectingRunsNothing)
{
    buttons[2]->setChecked(true);
    log.clear();
    buttons[2]->setChecked(true);
    // Button A is already off, so this changes nothing and C stays selected.
    buttons[0]->setChecked(false);
    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(log, "");
    EXPECT_TRUE(buttons[2]->isChecked());
}

TEST_F(RadioGroup, PlayerClickRunsTheHandler)
{
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(log, "BC");
}

TEST(ProgramClick, ScrollBarReportsOnlyRealChangesAndClamps)
{
    QScrollBar bar(Qt::Horizontal);
    SetUpStepScrollBar(&bar, 1, 9, 1);
    std::string seen;
    OnScrollBarChange(&bar, &bar, [&] { seen += std::to_string(bar.value()) + ' '; });

    bar.setValue(1);
    EXPECT_EQ(seen, "");
    // 0 is clamped to 1, the value the bar already has, so nothing is reported. 42 is clamped to 9
    // and reported once; setting 9 after that is no change.
    bar.setValue(0);
    EXPECT_EQ(seen, "");
    bar.setValue(42);
    bar.setValue(9);
    EXPECT_EQ(seen, "9 ");
}

TEST(ProgramClick, ScrollBarMovesOneStepPerArrowTrackAndKey)
{
    QScrollBar bar(Qt::Horizontal);
    bar.resize(201, 17);
    SetUpStepScrollBar(&bar, 0, 20, 0);
    std::string seen;
    OnScrollBarChange(&bar, &bar, [&] { seen += std::to_string(bar.value()) + ' '; });

    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A page step is as small as a single one here, so this goes from 1 to 2, and Page Down later
    // from 2 to 3.
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QTest::keyClick(&bar, Qt::Key_Right);
    QTest::keyClick(&bar, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_Left);
    QTest::keyClick(&bar, Qt::Key_Up);
    QTest::keyClick(&bar, Qt::Key_PageDown);
    QTest::keyClick(&bar, Qt::Key_End);
    QTest::keyClick(&bar, Qt::Key_Home);
    EXPECT_EQ(seen, "1 2 3 4 3 2 3 20 0 ");
    // Strong focus lets the bar take the keyboard by Tab as well as by a click.
    EXPECT_EQ(bar.focusPolicy(), Qt::StrongFocus);
}

TEST(ProgramClick, ScrollBarFollowsTheThumbWhileDragged)
{
    QScrollBar bar(Qt::Horizontal);
    SetUpStepScrollBar(&bar, 0, 20, 0);
    std::string seen;
    OnScrollBarChange(&bar, &bar, [&] { seen += std::to_string(bar.value()) + ' '; });

    // Holds the thumb as a drag would. Each new position becomes the value at once, so letting go
    // at 12 finds nothing left to report.
    bar.setSliderDown(true);
    bar.setSliderPosition(5);
    bar.setSliderPosition(12);
    EXPECT_EQ(seen, "5 12 ");
    bar.setSliderDown(false);
    EXPECT_EQ(seen, "5 12 ");
}
