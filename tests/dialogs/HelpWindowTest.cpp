// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: its text line by line, read-only, closed by Enter.
#include "DialogDriver.h"
#include "GlyphButton.h"
#include "HelpWindow.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

const char *const kExpectedLines[] = {
    "Tumblo  Orvik版",
    "",
    "键盘控制:",
    "方向键: 移动方块",
    "Ctrl,Ins键: 方块按顺时针方向转动",
    "Enter,Del键: 方块按逆时针方向转动",
    "P键: 游戏暂停或继续",
    "",
    "说明:",
    "1.  每消30层等级加一级",
    "2.  等级范围为 1-9",
    "3.  最高纪录有两项:",
    "    1). 分数: 记录玩家的最高得分",
    "    2). 层数: 记录玩家消掉的最多层数",
    "4.  方块类型为自定义型时得分不能载入最高纪录",
    "",
    "",
};

} // namespace

TEST(HelpWindow, TextLineByLine)
{
    TForm4 window;
    const QTextDocument *text = window.Memo1->document();
    ASSERT_EQ(text->blockCount(), 20);
    int line = 0;
    for (const char *expected : kExpectedLines) {
        EXPECT_EQ(text->findBlockByNumber(line).text(), QString::fromUtf8(expected)) << "line " << line + 1;
        ++line;
    }
    // The three contact lines: the game and its version, and where to report a problem.
    EXPECT_EQ(text->findBlockByNumber(17).text(), "Tumblo 1.0");
    EXPECT_TRUE(text->findBlockByNumber(18).text().contains("问题反馈"));
    EXPECT_FALSE(text->findBlockByNumber(19).text().isEmpty());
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
