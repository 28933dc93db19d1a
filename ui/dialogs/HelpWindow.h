// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: the keys and the rules, as a fixed text.
#pragma once

#include "DialogFrame.h"

class QPlainTextEdit;

namespace tumblo {
class GlyphButton;
}

class TForm4 : public tumblo::FramedDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;       // read-only help text
    tumblo::GlyphButton *BitBtn1; // "确定": default, has the focus, closes
};
