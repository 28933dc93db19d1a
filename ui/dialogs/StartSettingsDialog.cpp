// SPDX-License-Identifier: GPL-3.0-or-later
// Layout and handlers of the start settings dialog.
#include "StartSettingsDialog.h"

#include "Fonts.h"
#include "GlyphButton.h"
#include "Glyphs.h"
#include "ProgramClick.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>

using namespace tumblo;

namespace {

// The alignment passed in is horizontal only, since vertical centring is added here. The colour
// goes into a copy of the label's palette, which has to be set back to take effect.
QLabel *MakeLabel(QWidget *parent, const QString &text, QRect geometry, QColor colour,
                  Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

TBtnBottomDlg::TBtnBottomDlg(QWidget *parent)
    : FramedDialog(QStringLiteral("游戏开局设定"), QSize(317, 209), parent)
{
    setFont(uiFont(Face::System, 11, Weight::Bold));

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 300, 153);
    // The frame spans the area of the labels and bars, so it lets mouse events through.
    Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QColor blue(0, 0, 255);
    const QColor yellow(255, 255, 0);
    Label1 = MakeLabel(this, QStringLiteral("开始层数:"), {96, 24, 73, 17}, blue, Qt::AlignLeft);
    // This text and the "1" of Label4 match the bars' starting positions, because the change
    // handlers are connected only at the end of the constructor.
    Label3 = MakeLabel(this, QStringLiteral("0"), {192, 24, 25, 17}, yellow, Qt::AlignHCenter);
    Label2 = MakeLabel(this, QStringLiteral("开始等级:"), {96, 80, 73, 17}, blue, Qt::AlignLeft);
    Label4 = MakeLabel(this, QStringLiteral("1"), {192, 80, 25, 17}, yellow, Qt::AlignHCenter);
    Label5 = MakeLabel(this, QStringLiteral("以上设定在重新游戏后才生效"), {32, 136, 249, 17},
                       QColor(0, 128, 0), Qt::AlignHCenter);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setGeometry(56, 48, 201, 17);
    SetUpStepScrollBar(ScrollBar1, 0, 20, 0);
    ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar2->setGeometry(56, 104, 201, 17);
    SetUpStepScrollBar(ScrollBar2, 1, 9, 1);
    // Each bar is named by the caption above it, which is also its label for screen readers.
    ScrollBar1->setAccessibleName(QStringLiteral("开始层数"));
    ScrollBar2->setAccessibleName(QStringLiteral("开始等级"));
    Label1->setBuddy(ScrollBar1);
    Label2->setBuddy(ScrollBar2);

    OKBtn = new GlyphButton(QStringLiteral("确定"), OkGlyph(), this);
    OKBtn->setGeometry(48, 172, 105, 27);
    OKBtn->setGlyphMargin(2);
    OKBtn->setDefault(true);
    CancelBtn = new GlyphButton(QStringLiteral("放弃"), CancelGlyph(), this);
    CancelBtn->setGeometry(172, 172, 101, 27);
    CancelBtn->setGlyphMargin(2);
    for (QWidget *button : {static_cast<QWidget *>(OKBtn), static_cast<QWidget *>(CancelBtn)}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(palette);
    }

    // Each call links one pair, so the chain runs from the buttons to the bars although the bars
    // were created first.
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, ScrollBar1);
    setTabOrder(ScrollBar1, ScrollBar2);
    OKBtn->setFocus();
    // The dialog is reused, so showEvent gives this button the focus again at each opening.
    setOpeningFocus(OKBtn);
    setCancelButton(CancelBtn);

    OnScrollBarChange(ScrollBar1, this, [this] { ScrollBar1Change(); });
    OnScrollBarChange(ScrollBar2, this, [this] { ScrollBar2Change(); });
    connect(OKBtn, &QPushButton::clicked, this, &TBtnBottomDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TBtnBottomDlg::CancelBtnClick);
}

// Runs from showEvent, after StartSettingsExchange has loaded the bars, so the saved positions are
// those of the play state.
void TBtnBottomDlg::FormShow()
{
    SavedStartRows = ScrollBar1->value();
    SavedStartLevel = ScrollBar2->value();
    // Cleared at each opening, or an earlier "确定" would make a later cancel keep its changes.
    SettingsConfirmed = 0;
}

// Called by FramedDialog::done before exec returns, so the exchange reads the restored positions.
// Opened at 5 rows, moved to 12 and cancelled, the bar is back at 5 and StartRows stays 5.
void TBtnBottomDlg::FormClose()
{
    if (SettingsConfirmed != 0)
        return;
    ScrollBar1->setValue(SavedStartRows);
    ScrollBar2->setValue(SavedStartLevel);
}

void TBtnBottomDlg::ScrollBar1Change()
{
    Label3->setText(QString::number(ScrollBar1->value()));
}

void TBtnBottomDlg::ScrollBar2Change()
{
    Label4->setText(QString::number(ScrollBar2->value()));
}

void TBtnBottomDlg::OKBtnClick()
{
    // Must come before accept(), which reaches FormClose through done() and would otherwise put
    // the old positions back.
    SettingsConfirmed = 1;
    accept();
}

void TBtnBottomDlg::CancelBtnClick()
{
    // SettingsConfirmed is still 0 from FormShow, so FormClose undoes the changes.
    reject();
}
