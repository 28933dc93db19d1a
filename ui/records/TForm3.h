// SPDX-License-Identifier: GPL-3.0-or-later
// The records dialog "最高纪录": shows both records with their holders and can delete them.
#pragma once

#include "DialogFrame.h"
#include "RecordParse.h"

#include <optional>

class QLabel;

namespace tumblo {

class CaptionPanel;
class GlyphButton;

class TForm3 : public FramedDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    // Every showing refills the labels from the file first; the window is centred once shown.
    void setVisible(bool visible) override;

    // Show handler: reads the file (creating it if needed) into the labels.
    void Form3Show();
    // Delete: asks, then puts the records shown back to their fresh state.
    void BitBtn2Click();

    CaptionPanel *Panel1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    GlyphButton *BitBtn1;
    GlyphButton *BitBtn2;

private:
    QLabel *addLabel(int left, int top, const QString &text);
    void showRecords(const RecordTexts &texts, int lines);

    // The texts the labels show, once they have been filled from the file.
    std::optional<RecordTexts> m_shown;
    int m_shownLines = 0; // complete lines in the file they were read from
};

} // namespace tumblo
