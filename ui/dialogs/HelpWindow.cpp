// SPDX-License-Identifier: GPL-3.0-or-later
// Layout and text of the help window.
#include "HelpWindow.h"

#include "Fonts.h"
#include "GlyphButton.h"
#include "Glyphs.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>

using namespace tumblo;

namespace {

// Punctuation is single-byte on purpose; numbered items have two spaces after the full stop.
const char *const kHelpLines[] = {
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
    "Tumblo 1.0",
    "问题反馈: 请在项目的问题列表中提交",
    "欢迎提出意见和建议",
};

} // namespace

// The text fills the top 225 pixels and the button sits below it, centred: (409 - 105) / 2 = 152.
// A change of dialog size needs both geometries redone by hand.
TForm4::TForm4(QWidget *parent) : FramedDialog(QStringLiteral("帮助内容"), QSize(409, 273), parent)
{
    setFont(uiFont(Face::System, 13));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 0, 409, 225);
    Memo1->setReadOnly(true);
    // Must follow setReadOnly, which sets interaction flags of its own; this adds selecting by
    // keyboard.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Long lines wrap at the widget's width, so nothing is out of reach with the horizontal bar
    // switched off.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Without this the text would keep the Tab key to itself and keyboard users could not tab on
    // to the button.
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("帮助内容"));
    Memo1->verticalScrollBar()->setAccessibleName(QStringLiteral("帮助内容滚动条"));
    QStringList lines;
    for (const char *line : kHelpLines)
        lines << QString::fromUtf8(line);
    // Joining puts a break between lines but none after the last, so the text does not end in an
    // empty line.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    BitBtn1 = new GlyphButton(QStringLiteral("确定"), OkGlyph(), this);
    BitBtn1->setGeometry(152, 232, 105, 33);
    BitBtn1->setGlyphSpacing(20);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(BitBtn1, Memo1);
    BitBtn1->setFocus();
    setOpeningFocus(BitBtn1); // not the text last read
}
