// SPDX-License-Identifier: GPL-3.0-or-later
// Creation of the play window and the splash, and the order in which the windows go.
#include "AppWindows.h"

#include "HelpWindow.h"
#include "PieceSetDialog.h"
#include "StartSettingsDialog.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm3.h"
#include "X11Calls.h"

#include <QtGlobal>

// The resources of a static library are registered by hand, outside any namespace.
static void initPlayQrc() { Q_INIT_RESOURCE(play); }

namespace tumblo {

void InitPlayResources()
{
    static const bool registered = (initPlayQrc(), true);
    Q_UNUSED(registered);
}

namespace {

// Every window belongs to the play window: each window manager keeps it over the play window,
// places it there and minimises it with it, and on Wayland it opens over it.
template <typename Window>
std::unique_ptr<Window> build(TForm1 &owner)
{
    return std::make_unique<Window>(&owner);
}

} // namespace

AppWindows::AppWindows(RandomSource *random)
    : BtnBottomDlg([this] { return build<TBtnBottomDlg>(*Form1); }),
      Form2([this] { return build<TForm2>(*Form1); }),
      Form3([this] { return build<TForm3>(*Form1); }),
      Form4([this] { return build<TForm4>(*Form1); })
{
    InitPlayResources();
    // The splash is hidden 10 ms after it is shown, which a busy window manager can miss.
    WithdrawHiddenWindowsWhenMapped();
    FollowKeyboardFocus();
    Form1 = std::make_unique<TForm1>(*this, random);
    AboutBox = build<TAboutBox>(*Form1);
}

AppWindows::~AppWindows()
{
    Form4.reset();
    Form3.reset();
    AboutBox.reset();
    Form2.reset();
    BtnBottomDlg.reset();
    Form1.reset();
}

} // namespace tumblo
