// SPDX-License-Identifier: GPL-3.0-or-later
// The start settings dialog: pre-filled rows (0..20) and start level (1..9) for the games to come.
#pragma once

#include "DialogFrame.h"
#include "Grids.h"

#include <cstdint>

class QFrame;
class QLabel;
class QScrollBar;

namespace tumblo {
class GlyphButton;
}

// Created once and kept hidden between openings, so the bars keep their positions; closing in any
// way but "确定" puts back the positions of the moment it was shown.
class TBtnBottomDlg : public tumblo::FramedDialog {
    Q_OBJECT
public:
    explicit TBtnBottomDlg(QWidget *parent = nullptr);

    // Controls, reached by the exchange with the play state and by tests.
    QFrame *Bevel1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QScrollBar *ScrollBar1; // StartRows
    QScrollBar *ScrollBar2; // StartLevel
    tumblo::GlyphButton *OKBtn;
    tumblo::GlyphButton *CancelBtn;

    // Handlers.
    void FormShow() override;
    void FormClose() override;
    void ScrollBar1Change();
    void ScrollBar2Change();
    void OKBtnClick();
    void CancelBtnClick();

    // The dialog's state between showing and closing.
    std::int32_t SavedStartRows = 0;
    std::int32_t SavedStartLevel = 1;
    tumblo::Byte SettingsConfirmed = 0;
};
