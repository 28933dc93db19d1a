// SPDX-License-Identifier: GPL-3.0-or-later
// The piece set dialog: the two presets or any choice of the 25 shapes by hand.
#pragma once

#include "Catalogue.h"
#include "DialogFrame.h"
#include "Grids.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace tumblo {
class GlyphButton;
}

// Created once and kept hidden between openings. Ticking a box selects "自定义型"; choosing a
// preset ticks exactly its boxes; closing in any way but "确定" puts back the ticks and the
// selection of the moment it was shown.
class TForm2 : public tumblo::FramedDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // Controls. CheckBoxes[n] is the designer's CheckBoxn, the box of catalogue type n.
    QLabel *Image1;
    tumblo::Array1<QCheckBox *, tumblo::kTypeCount> CheckBoxes;
    tumblo::GlyphButton *BitBtn1; // "确定"
    tumblo::GlyphButton *BitBtn2; // "放弃"
    QGroupBox *GroupBox1;
    QRadioButton *RadioButton1; // "任天堂型"
    QRadioButton *RadioButton2; // "手掌机型"
    QRadioButton *RadioButton3; // "自定义型"
    QFrame *Panel1;
    QLabel *Label1;

    // Handlers.
    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void CBClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn1Click();
    void BitBtn2Click();

    // The dialog's own state.
    tumblo::Array1<QCheckBox *, tumblo::kTypeCount> TypeCheckBoxes;
    tumblo::Array1<tumblo::Byte, tumblo::kTypeCount> SavedChecks;
    tumblo::Array1<tumblo::Byte, 3> SavedSetChoice;
    tumblo::Byte SettingPreset = 0; // a preset is ticking boxes: CBClick must not pick "自定义型"
    tumblo::Byte PieceSetConfirmed = 0;

private:
    void buildControls();
    void applyPreset(bool (*ticked)(int type));
};
