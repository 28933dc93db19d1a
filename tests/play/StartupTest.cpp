// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the state before and after the start-up tick, the layout of the controls, the centring.
#include "PlayFixture.h"

#include "CellBoard.h"
#include "HelpWindow.h"
#include "KeyCodes.h"
#include "PieceSetDialog.h"
#include "PlayColours.h"
#include "ScreenCentre.h"
#include "Shapes.h"
#include "StartSettingsDialog.h"
#include "TAboutBox.h"
#include "TForm3.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <iterator>
#include <utility>
#include <vector>

namespace tumblo::test {
namespace {

// Checks what the program shows and holds before the player's first game, along with the centring
// arithmetic and the window icon, which need no play window. The fixture builds the windows but
// leaves the start-up tick to each test. Until that tick the splash is up, the board pointer is
// null and commands are ignored. The tick, run by startUp(), builds the board, hides the splash
// and leaves a game that is prepared but not started. The layout tests then compare the finished
// controls with each other and with the well.
TEST(CentredOrigin, TruncatesTowardZero)
{
    EXPECT_EQ(CentredOrigin(1024, 300), 362);
    EXPECT_EQ(CentredOrigin(768, 426), 171);
    // Half of 723 is 361.5, which is cut to 361.
    EXPECT_EQ(CentredOrigin(1023, 300), 361);
    EXPECT_EQ(CentredOrigin(299, 300), 0);
    // Half of -3 is -1.5, which goes to -1; rounding down would give -2, and would turn the 0
    // above into -1.
    EXPECT_EQ(CentredOrigin(297, 300), -1);
}

TEST(ProgramWindowIcon, EachSizeAWindowManagerShowsIsItsOwnPicture)
{
    // No play window is built in this test, so the resources must be made ready here before the
    // icon or the :/tumblo paths are read.
    InitPlayResources();
    const QIcon icon = ProgramWindowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    for (int side : {16, 32, 48, 64}) {
        SCOPED_TRACE(side);
        const QImage drawn(QStringLiteral(":/tumblo/icons/%1.png").arg(side));
        // Compared premultiplied, as a pixmap holds it: taking that back to straight alpha rounds.
        EXPECT_EQ(icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // Between sizes the next larger picture is scaled down; never larger than asked.
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).size(), QSize(24, 24));
    // Pictures are not scaled up: the largest is 64, so a request for 128 gets that one.
    EXPECT_EQ(icon.pixmap(QSize(128, 128)).size(), QSize(64, 64));
}

using StartupTest = PlayTest;

TEST_F(StartupTest, BeforeTheStartupTickTheSplashIsUpAndNothingIsBuilt)
{
    // Timer3 is already running, but its tick needs the event loop, which this test does not
    // enter, so the state stays as the constructors left it.
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(windows().AboutBox->isVisible());
    EXPECT_EQ(form().Cells, nullptr);
    EXPECT_EQ(game().FirstGame, 1);
    // The same resting value that the count takes once a banner has run out.
    EXPECT_EQ(game().BannerTicks, 100);
    EXPECT_EQ(game().Paused, 1);
    EXPECT_EQ(game().SoftDropInterval, 30);
    EXPECT_FALSE(form().Timer1->isEnabled());
    EXPECT_FALSE(form().Timer2->isEnabled());
    EXPECT_EQ(form().Timer2->interval(), 60);
    EXPECT_TRUE(form().Timer3->isEnabled());
    EXPECT_EQ(form().Timer3->interval(), 10);
    // The banner's countdown waits for the first banner.
    EXPECT_FALSE(form().Timer4->isEnabled());
    EXPECT_EQ(form().Timer4->interval(), 100);
    EXPECT_EQ(game().PieceTypeEnabled[7], 1);
    EXPECT_EQ(game().PieceTypeEnabled[8], 0);
}

TEST_F(StartupTest, CommandsBeforeTheStartupTickDoNothing)
{
    // The button, a full stroke of P and the menu commands are tried while Cells is still null, so
    // each has to stop before it reaches the board.
    form().SpeedButton1Click();
    pressKey(kVkP);
    releaseKey(kVkP);
    form().N1Click();
    form().C2Click();
    // After start-up this opens a modal window. Nothing is set up here to answer one, so the
    // command must return without opening it.
    form().A1Click();
    EXPECT_FALSE(form().Timer1->isEnabled());
    EXPECT_EQ(game().FirstGame, 1);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("开始"));
    // The start-up tick then runs as usual.
    startUp();
    EXPECT_EQ(game().GameOver, 1);
    EXPECT_NE(form().Cells, nullptr);
}

TEST_F(StartupTest, OnlyThePlayWindowAndTheSplashAreBuiltAtStartup)
{
    // Looks at every window there is: nothing else may build one in passing.
    const auto builtDialogs = [] {
        QStringList names;
        for (const QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<const TBtnBottomDlg *>(window) || qobject_cast<const TForm2 *>(window)
                || qobject_cast<const TForm3 *>(window) || qobject_cast<const TForm4 *>(window))
                names << QString::fromLatin1(window->metaObject()->className());
        return names;
    };
    EXPECT_EQ(builtDialogs(), QStringList());
    startUp();
    // Asked again after the tick, because building the board and filling in the labels must not
    // create a dialog either.
    EXPECT_EQ(builtDialogs(), QStringList());
    EXPECT_EQ(windows().BtnBottomDlg.built(), nullptr);
    EXPECT_EQ(windows().Form2.built(), nullptr);
    EXPECT_EQ(windows().Form3.built(), nullptr);
    EXPECT_EQ(windows().Form4.built(), nullptr);
    // Still null after start-up, so code that goes through this array cannot count on a box being
    // there.
    EXPECT_EQ(form().PieceSetBoxes[1], nullptr);
}

TEST_F(StartupTest, TheStartupTickPreparesTheFirstGameOnce)
{
    startUp();
    // Kept so that the end of the test can tell whether a second tick replaced the board.
    CellBoard *cells = form().Cells;
    ASSERT_NE(cells, nullptr);
    EXPECT_FALSE(form().Timer3->isEnabled());
    EXPECT_FALSE(windows().AboutBox->isVisible());
    EXPECT_EQ(game().FirstGame, 0);
    EXPECT_EQ(game().GameOver, 1);
    EXPECT_EQ(game().Paused, 1);
    EXPECT_FALSE(form().Timer1->isEnabled());
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("开始"));
    EXPECT_EQ(form().Label4->text(), QStringLiteral("0"));
    EXPECT_EQ(form().Label5->text(), QStringLiteral("0"));
    EXPECT_EQ(form().Label6->text(), QStringLiteral("1"));
    EXPECT_EQ(form().Label11->text(), QStringLiteral("任天堂型"));
    EXPECT_FALSE(cells->bannerVisible());
    // Rows and columns count from 1, here and in the preview.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 12; ++c)
            EXPECT_FALSE(cells->wellCellVisible(r, c));
    // The preview shows the piece that falls first (type 1 with the scripted draws).
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(cells->previewCellVisible(r, c), game().CurrentPiece.at(r, c) == 1);
    // The scripted source gives 0 for every draw, which picks type 1, and that piece is yellow.
    EXPECT_EQ(cells->previewCellColour(2, 2), QColor(kClYellow));

    // The timer is off by now, so the handler is called by hand: a late tick must neither build a
    // second board nor start the game.
    form().Timer3Timer();
    EXPECT_EQ(form().Cells, cells);
    EXPECT_EQ(game().GameOver, 1);
}

struct LabelRow {
    // A pointer to member lets the table name a label before there is a window; form().*row.label
    // finds the real one.
    QLabel *TForm1::*label;
    const char *text;
    QRgb colour;
};

// What the player reads and in what order: the set's name, each counter's caption over its value,
// the Start button, then the keys; all beside the well, none over another, none cut off.
TEST_F(StartupTest, ControlsStandBesideTheWellInReadingOrder)
{
    const LabelRow rows[] = {
        {&TForm1::Label11, "任天堂型", kClBlue},     {&TForm1::Label1, " 分数", kClFuchsia},
        {&TForm1::Label4, "0", kClBlue},             {&TForm1::Label2, "层数", kClFuchsia},
        {&TForm1::Label5, "0", kClBlue},             {&TForm1::Label3, "等级", kClFuchsia},
        {&TForm1::Label6, "1", kClBlue},             {&TForm1::Label7, "P键:暂停继续", kClNavy},
        {&TForm1::Label8, "方向键:  移动", kClNavy}, {&TForm1::Label9, "Enter键:  转向", kClNavy},
        {&TForm1::Label10, "Ctrl键:     转向", kClNavy},
    };
    // geometry() is relative to the parent, so these comparisons hold only while the well, the
    // labels and the button are direct children of the central widget.
    const QRect client = form().centralWidget()->rect();
    const QRect well = form().Bevel1->geometry();
    EXPECT_TRUE(client.contains(well));
    EXPECT_TRUE(well.contains(form().Shape1->geometry()));
    std::vector<QRect> taken;
    for (const LabelRow &row : rows) {
        const QLabel *label = form().*row.label;
        SCOPED_TRACE(row.text);
        EXPECT_EQ(label->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(row.colour));
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_TRUE(label->isVisible());
        // Measured with the label's own font, so a longer text or a wider font fails here instead
        // of being cut off on the screen.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        taken.push_back(label->geometry());
    }
    taken.push_back(form().SpeedButton1->geometry());
    // Starting j at i + 1 compares each pair once: eleven labels and the button make 66 pairs.
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_TRUE(client.contains(taken[i])) << i;
        // right() is the last column inside the well, so a control has to begin beyond it.
        EXPECT_GT(taken[i].left(), well.right()) << i;
        for (std::size_t j = i + 1; j < taken.size(); ++j)
            EXPECT_FALSE(taken[i].intersects(taken[j])) << i << " and " << j;
    }
    const QWidget *reading[] = {form().Label11, form().Label1, form().Label4, form().Label2,
                                form().Label5,  form().Label3, form().Label6, form().SpeedButton1,
                                form().Label7,  form().Label8, form().Label9, form().Label10};
    // bottom() is top + height - 1, so a control at y 10 with height 20 ends at 29 and the next
    // may start at 29 by this check. It is the overlap check above that keeps such neighbours
    // apart.
    for (std::size_t i = 1; i < std::size(reading); ++i)
        EXPECT_GE(reading[i]->y(), reading[i - 1]->geometry().bottom()) << i;
    // center() works in whole pixels, so a caption and a value whose widths differ by one can
    // still agree: from x 0, widths 9 and 10 both give 4.
    for (const auto &[caption, value] : {std::pair{form().Label1, form().Label4},
                                         std::pair{form().Label2, form().Label5},
                                         std::pair{form().Label3, form().Label6}})
        EXPECT_EQ(caption->geometry().center().x(), value->geometry().center().x())
            << caption->text().toStdString();
    EXPECT_EQ(form().Shape1->brushColour(), QColor(kClGray));
    EXPECT_EQ(form().SpeedButton1->font().pixelSize(), 32);
    // The button shows another text at this point, but it must also have room for the one it takes
    // on during a game.
    EXPECT_LE(form().SpeedButton1->fontMetrics().horizontalAdvance(QStringLiteral("暂停")),
              form().SpeedButton1->width());
    EXPECT_EQ(form().SpeedButton1->palette().color(QPalette::ButtonText), QColor(kClGreen));
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Tumblo  Orvik版"));

    // A fixed client area; none of its controls can take the focus.
    EXPECT_EQ(form().minimumSize(), form().maximumSize());
    // Keys go first to the widget that has the focus, so a button that took it on a click could
    // use up Enter or the arrows before the form saw them. The search goes through nested children
    // too.
    for (const QWidget *child : form().centralWidget()->findChildren<QWidget *>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
}

TEST_F(StartupTest, AboutWindowLayout)
{
    const TAboutBox &about = *windows().AboutBox;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于游戏"));
    EXPECT_EQ(about.size(), QSize(298, 213));
    EXPECT_EQ(about.Panel1->geometry(), QRect(8, 8, 281, 161));
    EXPECT_EQ(about.ProgramIcon->geometry(), QRect(56, 24, 153, 113));
    // This is the picture's own size, which is larger than the label's 153 by 113; the two are
    // separate figures.
    EXPECT_EQ(about.ProgramIcon->pixmap().size(), QSize(160, 120));
    EXPECT_EQ(about.OKButton->geometry(), QRect(111, 178, 77, 27));
    EXPECT_EQ(about.OKButton->text(), QStringLiteral("确定"));
    // Being the default button, it is pressed by Enter as well.
    EXPECT_TRUE(about.OKButton->isDefault());
    EXPECT_TRUE(about.OKButton->font().bold());
    const QImage title = TitlePicture().toImage();
    // colorCount() is the length of the colour table and is 0 for a null image as well, so the
    // null check below has to go with it.
    EXPECT_LE(title.colorCount(), 16);
    EXPECT_FALSE(title.isNull());
}

} // namespace
} // namespace tumblo::test
