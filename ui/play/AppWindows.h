// The program's six windows, created in the order the game starts them and kept until it ends.
#pragma once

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
// window follows as the splash. Destroyed in the reverse order.
class AppWindows {
public:
    // random replaces the play window's clock-seeded source (tests).
    explicit AppWindows(RandomSource *random = nullptr);
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TBtnBottomDlg> BtnBottomDlg;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TForm4> Form4;
};

// The play library's pictures; needed once before any window is built.
void InitPlayResources();

} // namespace tumblo
