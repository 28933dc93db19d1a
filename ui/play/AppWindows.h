// SPDX-License-Identifier: GPL-3.0-or-later
// The program's six windows: the play window and the splash at start-up, the others on first use.
#pragma once

#include "FirstUse.h"

#include <memory>

class TBtnBottomDlg;
class TForm2;
class TForm4;

namespace tumblo {

class RandomSource;
class TAboutBox;
class TForm1;
class TForm3;

// Creating it runs the play window's creation handler, which shows the play window; the about
// window follows as the splash. The start settings, piece set, records and help windows are
// built the first time they are reached (an opening, or a test looking at them) and kept from
// then on; each is built in the state it had at start-up, which its first opening then sees.
// The play window opens the others through this set. Every other window has the play window as its
// parent, and all are destroyed in the reverse of the design's creation order, the play window last.
class AppWindows {
public:
    // random replaces the play window's clock-seeded source (tests).
    explicit AppWindows(RandomSource *random = nullptr);
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    std::unique_ptr<TForm1> Form1;
    FirstUse<TBtnBottomDlg> BtnBottomDlg;
    FirstUse<TForm2> Form2;
    std::unique_ptr<TAboutBox> AboutBox;
    FirstUse<TForm3> Form3;
    FirstUse<TForm4> Form4;
};

// The play library's pictures; needed once before any window is built.
void InitPlayResources();

} // namespace tumblo
