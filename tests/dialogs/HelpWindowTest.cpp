// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: what its text tells, read-only, closed by Enter.
#include "Catalogue.h"
#include "DialogDriver.h"
#include "GlyphButton.h"
#include "HelpWindow.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

// What the help must tell a player, each with the game's own name for it.
TEST(HelpWindow, NamesEveryPlayKeyAndTheLevelsAndShowsEachLineWhole)
{
    TForm4 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString text = window.Memo1->toPlainText();
    // The keys the play window acts on: the arrows, both turns' two keys each, and pause.
    for (const char *key : {"方向键", "Ctrl", "Ins", "Enter", "Del", "P键"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
    EXPECT_TRUE(text.contains(QStringLiteral("1-%1").arg(tumblo::kMaxLevel)));
    EXPECT_TRUE(text.contains(QStringLiteral("问题反馈")));
    // Lines kept short enough that the memo never breaks one.
    const QTextDocument *document = window.Memo1->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.layout()->lineCount(), 1) << block.text().toStdString();
}

TEST(HelpWindow, LayoutAndAReadOnlyWrappingMemo)
{
    TForm4 window;
    EXPECT_EQ(window.windowTitle(), "帮助内容");
    EXPECT_EQ(window.size(), QSize(409, 273));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(window.Memo1->geometry(), QRect(0, 0, 409, 225));
    EXPECT_TRUE(window.Memo1->isReadOnly());
    EXPECT_EQ(window.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window.BitBtn1->geometry(), QRect(152, 232, 105, 33));
    EXPECT_EQ(window.BitBtn1->text(), "确定");
    EXPECT_EQ(window.font().pixelSize(), 13);
}

TEST(HelpWindow, EnterClosesItAndTheTextCannotBeTyped)
{
    TForm4 window;
    AnswerWhenOpen(window, *window.BitBtn1, *window.BitBtn1, CloseBy::EnterKey, [&] {
        EXPECT_EQ(window.focusWidget(), window.BitBtn1);
        EXPECT_TRUE(window.BitBtn1->isDefault());
        EXPECT_TRUE(IsCentredOnScreen(window));
    });
    window.exec();
    EXPECT_FALSE(window.isVisible());

    const QString before = window.Memo1->toPlainText();
    AnswerWhenOpen(window, *window.BitBtn1, *window.BitBtn1, CloseBy::CloseBox, [&] {
        window.Memo1->setFocus();
        QTest::keyClicks(window.Memo1, "x");
        QTest::keyClick(window.Memo1, Qt::Key_Backspace);
        QTest::keyClick(window.Memo1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.Memo1, Qt::Key_Delete);
    });
    window.exec();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Memo1->toPlainText(), before);
    EXPECT_TRUE(window.Memo1->textCursor().hasSelection()); // selectable, not editable
}
