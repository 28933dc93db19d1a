// SPDX-License-Identifier: GPL-3.0-or-later
// The start settings dialog and its exchange with StartRows and StartLevel.
#include "DialogDriver.h"
#include "GlyphButton.h"
#include "StartSettingsExchange.h"

#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <optional>

using namespace tumblo;

namespace {

// Drives the start settings dialog through whole openings and compares its scroll bars and labels
// with StartRows and StartLevel in the game. A test sets the game's values, then calls Exchange
// with a way of closing and some work to do while the window is open, and afterwards reads both
// sides. The game and the dialog last for one test, so a second Exchange in the same test reopens
// the same window with whatever the first one left.
struct StartSettings : ::testing::Test {
    Game game;
    // Built the first time a test reaches it, as the game builds it on its first opening: the
    // exchanges meet a window built after the play state was set.
    TBtnBottomDlg &dialog() const
    {
        // The accessor is const so that ExpectShows can use it, which is why the optional is
        // mutable. Building here rather than in SetUp lets a test set the game's values before the
        // window exists.
        if (!m_dialog)
            m_dialog.emplace();
        return *m_dialog;
    }
    mutable std::optional<TBtnBottomDlg> m_dialog;

    void SetUp() override { game.InitStartupState(); }

    void Exchange(CloseBy way, std::function<void()> work = {})
    {
        // The answer is arranged before the exchange starts, because the window has been opened
        // and closed again by the time StartSettingsExchange returns. The work may therefore
        // capture the test's locals by reference.
        AnswerWhenOpen(dialog(), *dialog().OKBtn, *dialog().CancelBtn, way, std::move(work));
        StartSettingsExchange(game, dialog());
    }

    // Checks bar and label separately, since a label is only text and could go stale while its bar
    // is right.
    void ExpectShows(int rows, int level) const
    {
        EXPECT_EQ(dialog().ScrollBar1->value(), rows);
        EXPECT_EQ(dialog().Label3->text(), QString::number(rows));
        EXPECT_EQ(dialog().ScrollBar2->value(), level);
        EXPECT_EQ(dialog().Label4->text(), QString::number(level));
    }
};

} // namespace

TEST_F(StartSettings, EveryWayButOkPutsBackTheValuesAtOpening)
{
    game.StartRows = 4;
    game.StartLevel = 3;
    // The passes share one game and one dialog, so each relies on the one before having put 4 and
    // 3 back.
    for (CloseBy way : {CloseBy::CancelButton, CloseBy::EscKey, CloseBy::CloseBox}) {
        SCOPED_TRACE(CloseByName(way).toStdString());
        Exchange(way, [&] {
            dialog().ScrollBar1->setValue(17);
            dialog().ScrollBar2->setValue(8);
            EXPECT_EQ(dialog().Label3->text(), "17");
            EXPECT_EQ(dialog().Label4->text(), "8");
        });
        EXPECT_FALSE(dialog().isVisible());
        EXPECT_EQ(game.StartRows, 4);
        EXPECT_EQ(game.StartLevel, 3);
        ExpectShows(4, 3);
    }
}

TEST_F(StartSettings, OkAndEnterKeepTheNewValuesAndReopeningShowsThem)
{
    for (CloseBy way : {CloseBy::OkButton, CloseBy::EnterKey}) {
        SCOPED_TRACE(CloseByName(way).toStdString());
        // The new values build on the last kept ones. From 0 and 1 the passes ask for 5 and 3,
        // then 10 and 5, which stay inside the bars' ranges of 0 to 20 and 1 to 9.
        const int rows = game.StartRows + 5;
        const int level = game.StartLevel + 2;
        Exchange(way, [&] {
            dialog().ScrollBar1->setValue(rows);
            dialog().ScrollBar2->setValue(level);
        });
        EXPECT_EQ(game.StartRows, rows);
        EXPECT_EQ(game.StartLevel, level);
        // Cancel goes back to the values at this second opening, not to older ones, so what OK or
        // Enter kept must survive it.
        Exchange(CloseBy::CancelButton, [&] { ExpectShows(rows, level); });
        EXPECT_EQ(game.StartRows, rows);
        EXPECT_EQ(game.StartLevel, level);
    }
}

TEST_F(StartSettings, OkWithoutMovingKeepsTheValues)
{
    game.StartRows = 20;
    game.StartLevel = 9;
    Exchange(CloseBy::OkButton);
    EXPECT_EQ(game.StartRows, 20);
    EXPECT_EQ(game.StartLevel, 9);
    ExpectShows(20, 9);
}

TEST_F(StartSettings, BarsStopAtTheirEnds)
{
    struct Case {
        int rowsAsked, levelAsked, rows, level;
    };
    // Asked values outside a range are held at the nearer end: -3 rows gives 0 and 21 gives 20,
    // while level 0 gives 1 and 10 gives 9. The last case asks for the exact ends, which must pass
    // unchanged.
    for (Case c : {Case{-3, 0, 0, 1}, Case{21, 10, 20, 9}, Case{99, -99, 20, 1}, Case{0, 9, 0, 9}}) {
        SCOPED_TRACE(testing::Message() << c.rowsAsked << ", " << c.levelAsked);
        Exchange(CloseBy::OkButton, [&] {
            dialog().ScrollBar1->setValue(c.rowsAsked);
            dialog().ScrollBar2->setValue(c.levelAsked);
        });
        EXPECT_EQ(game.StartRows, c.rows);
        EXPECT_EQ(game.StartLevel, c.level);
        ExpectShows(c.rows, c.level);
    }
}

TEST_F(StartSettings, ArrowsAndTrackMoveOneStepAndTheLabelsFollowTheThumb)
{
    Exchange(CloseBy::OkButton, [&] {
        dialog().ScrollBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        dialog().ScrollBar2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // One step from the start-up values 0 and 1 gives 1 and 2, so the track's page step has to
        // be 1 as well.
        ExpectShows(1, 2);
        // With the slider held down, a new position reaches the label at once only if the bar
        // tracks the thumb; otherwise the value would wait for the release.
        dialog().ScrollBar1->setSliderDown(true);
        dialog().ScrollBar1->setSliderPosition(13);
        EXPECT_EQ(dialog().Label3->text(), "13");
        dialog().ScrollBar1->setSliderDown(false);
    });
    EXPECT_EQ(game.StartRows, 13);
    EXPECT_EQ(game.StartLevel, 2);
}

TEST_F(StartSettings, SettingABarToItsOwnPositionRunsNoChangeHandler)
{
    dialog().Label3->setText("untouched");
    dialog().Label4->setText("untouched");
    dialog().ScrollBar1->setValue(dialog().ScrollBar1->value());
    dialog().ScrollBar2->setValue(dialog().ScrollBar2->value());
    EXPECT_EQ(dialog().Label3->text(), "untouched");
    EXPECT_EQ(dialog().Label4->text(), "untouched");
    // A real move shows that the handler is connected; without it the unchanged labels above would
    // prove nothing.
    dialog().ScrollBar1->setValue(6);
    EXPECT_EQ(dialog().Label3->text(), "6");
}

TEST_F(StartSettings, WindowLayout)
{
    EXPECT_EQ(dialog().windowTitle(), "游戏开局设定");
    EXPECT_EQ(dialog().size(), QSize(317, 209));
    EXPECT_EQ(dialog().minimumSize(), dialog().maximumSize());
    EXPECT_FALSE(dialog().windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(dialog().windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(dialog().ScrollBar1->geometry(), QRect(56, 48, 201, 17));
    EXPECT_EQ(dialog().ScrollBar2->geometry(), QRect(56, 104, 201, 17));
    EXPECT_EQ(dialog().OKBtn->geometry(), QRect(48, 172, 105, 27));
    EXPECT_EQ(dialog().CancelBtn->geometry(), QRect(172, 172, 101, 27));
    EXPECT_TRUE(dialog().OKBtn->isDefault());
    EXPECT_EQ(dialog().ScrollBar1->minimum(), 0);
    EXPECT_EQ(dialog().ScrollBar1->maximum(), 20);
    EXPECT_EQ(dialog().ScrollBar2->minimum(), 1);
    EXPECT_EQ(dialog().ScrollBar2->maximum(), 9);
    // No exchange has run yet, so these are the dialog's own values as built.
    ExpectShows(0, 1);
    EXPECT_TRUE(dialog().font().bold());
    EXPECT_EQ(dialog().font().pixelSize(), 11);

    // Focus, position and tab order are checked while the window is open. The four tab stops form
    // a closed ring, from OK round to OK again.
    Exchange(CloseBy::CancelButton, [&] {
        EXPECT_EQ(dialog().focusWidget(), dialog().OKBtn);
        EXPECT_TRUE(IsCentredOnScreen(dialog()));
        EXPECT_EQ(NextTabStop(dialog().OKBtn), dialog().CancelBtn);
        EXPECT_EQ(NextTabStop(dialog().CancelBtn), dialog().ScrollBar1);
        EXPECT_EQ(NextTabStop(dialog().ScrollBar1), dialog().ScrollBar2);
        EXPECT_EQ(NextTabStop(dialog().ScrollBar2), dialog().OKBtn);
    });
}
