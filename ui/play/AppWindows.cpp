// Creation of the six windows.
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

AppWindows::AppWindows(RandomSource *random)
{
    InitPlayResources();
    Form1 = std::make_unique<TForm1>(random);
    BtnBottomDlg = std::make_unique<TBtnBottomDlg>();
    Form2 = std::make_unique<TForm2>();
    AboutBox = std::make_unique<TAboutBox>();
    Form3 = std::make_unique<TForm3>();
    Form4 = std::make_unique<TForm4>();
    Form1->setWindows(
        {BtnBottomDlg.get(), Form2.get(), AboutBox.get(), Form3.get(), Form4.get()});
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
