// SPDX-License-Identifier: GPL-3.0-or-later
// The about window, which is also the splash screen while the play window builds its well.
#pragma once

#include "DialogFrame.h"

class QLabel;
class QPushButton;

namespace tumblo {

class BevelPanel;

class TAboutBox : public FramedDialog {
    Q_OBJECT
public:
    // Visible from creation, centred on the screen whenever it is shown, a restore included.
    explicit TAboutBox(QWidget *parent = nullptr);

    BevelPanel *Panel1 = nullptr;
    QLabel *ProgramIcon = nullptr;
    QPushButton *OKButton = nullptr;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The native window the splash was shown in, until the first opening gives it up.
    bool m_splashWindow = false;
};

// The program's title picture, 160 by 120 pixels in 16 colours.
QPixmap TitlePicture();
// The window icon of every window.
QIcon ProgramWindowIcon();

} // namespace tumblo
