// Creation of the play window and the splash, and the order in which the windows go.
#include "AppWindows.h"

#include "HelpWindow.h"
#include "PieceSetDialog.h"
#include "StartSettingsDialog.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm3.h"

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

template <typename Window>
std::unique_ptr<Window> build()
{
    return std::make_unique<Window>();
}

} // namespace

AppWindows::AppWindows(RandomSource *random)
    : BtnBottomDlg(&build<TBtnBottomDlg>), Form2(&build<TForm2>), Form3(&build<TForm3>),
      Form4(&build<TForm4>)
{
    InitPlayResources();
    Form1 = std::make_unique<TForm1>(*this, random);
    AboutBox = std::make_unique<TAboutBox>();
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
