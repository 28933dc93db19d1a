// SPDX-License-Identifier: GPL-3.0-or-later
// The records dialog: layout, filling on show and the delete command.
#include "TForm3.h"

#include "Fonts.h"
#include "Gbk.h"
#include "CaptionPanel.h"
#include "DeleteGlyph.h"
#include "GlyphButton.h"
#include "Glyphs.h"
#include "RecordStore.h"
#include "RecordMessages.h"

#include <QLabel>
#include <QStyle>

namespace tumblo {

namespace {

// Shown until the first fill, and kept if the file can be neither read nor created.
const QString kUnfilledNumber = QStringLiteral("99999999");
const QString kUnfilledName = QStringLiteral("无名氏");

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize(); // each label is sized to its text
}

} // namespace

TForm3::TForm3(QWidget *parent)
    : FramedDialog(QStringLiteral("最高纪录"), QSize(273, 112), parent)
{
    setFont(uiFont(Face::System, 13));

    Panel1 = new CaptionPanel(QStringLiteral("英 雄 榜"), this);
    Panel1->setGeometry(8, 8, 257, 57);
    Panel1->setFont(uiFont(Face::Hei, 29, Weight::Bold));
    setColour(Panel1, QPalette::WindowText, QColor(128, 128, 128));

    Label1 = addLabel(32, 8, QStringLiteral("层数:"));
    Label2 = addLabel(80, 8, kUnfilledNumber);
    Label3 = addLabel(168, 8, kUnfilledName);
    Label4 = addLabel(32, 32, QStringLiteral("分数:"));
    Label5 = addLabel(80, 32, kUnfilledNumber);
    Label6 = addLabel(168, 32, kUnfilledName);
    // The watermark is painted, so it is named; each caption labels its number.
    Panel1->setAccessibleName(Panel1->caption().remove(QLatin1Char(' ')));
    Label1->setBuddy(Label2);
    Label4->setBuddy(Label5);

    BitBtn1 = new GlyphButton(QStringLiteral("确定"), OkGlyph(), this);
    BitBtn1->setGeometry(24, 72, 97, 33);
    BitBtn1->setFont(uiFont(Face::System, 13, Weight::Bold));
    setColour(BitBtn1, QPalette::ButtonText, Qt::black);
    BitBtn1->setGlyphSpacing(8);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn2 = new GlyphButton(QStringLiteral("删除纪录"), DeleteRecordsGlyph(GlyphLook::Normal), this);
    BitBtn2->setGeometry(152, 72, 97, 33);
    BitBtn2->setDisabledGlyph(DeleteRecordsGlyph(GlyphLook::Disabled));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);

    setTabOrder(BitBtn1, BitBtn2);
    BitBtn1->setFocus();
}

QLabel *TForm3::addLabel(int left, int top, const QString &text)
{
    auto *label = new QLabel(Panel1);
    label->setTextFormat(Qt::PlainText); // names are free text, never markup
    label->setFont(uiFont(Face::System, 16, Weight::Bold));
    setColour(label, QPalette::WindowText, QColor(0, 0, 255));
    label->move(left, top);
    setCaption(label, text);
    return label;
}

void TForm3::setVisible(bool visible)
{
    if (visible && !isVisible())
        Form3Show();
    QDialog::setVisible(visible);
}

void TForm3::showRecords(const RecordTexts &texts, int lines)
{
    // Shown as stored: nothing converted or checked, only decoded for the screen.
    setCaption(Label2, FromGbk(texts.BestLines));
    setCaption(Label3, FromGbk(texts.BestLinesName));
    setCaption(Label5, FromGbk(texts.BestScore));
    setCaption(Label6, FromGbk(texts.BestScoreName));
    // A screen reader reads this as the window opens: both records, in one sentence each.
    setAccessibleDescription(QStringLiteral("层数纪录 %1, %2。分数纪录 %3, %4。")
                                 .arg(Label2->text(), Label3->text(), Label5->text(), Label6->text()));
    m_shown = texts;
    m_shownLines = lines;
}

void TForm3::Form3Show()
{
    const LoadedRecords loaded = LoadRecords();
    if (loaded.outcome == LoadOutcome::Failed)
        ShowWarning(parentWidget(), QStringLiteral("读写文件失败,请检查磁盘"));
    else
        showRecords(loaded.texts, loaded.lines);
    // Each opening starts on the OK button, so Enter closes the dialog.
    BitBtn1->setFocus();
}

void TForm3::BitBtn2Click()
{
    if (!AskYesNo(this, QStringLiteral("请问"), QStringLiteral("真的想要删除最高纪录?")))
        return;
    // What the player saw is deleted; a record another copy stored since stays.
    const LoadedRecords after = DeleteShownRecords(m_shown, m_shownLines, WaitInWindow(this));
    if (after.outcome == LoadOutcome::Failed)
        ShowWarning(this, ChangeFailedText(RecordAction::Delete, after.lock, after.lockFile));
    else
        showRecords(after.texts, after.lines);
}

} // namespace tumblo
