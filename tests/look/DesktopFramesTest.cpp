// SPDX-License-Identifier: GPL-3.0-or-later
// The title-bar boxes openbox draws on the game's windows, seen on a private Xvfb display.
#include "AppWindows.h"
#include "DesktopSession.h"
#include "DialogFrame.h"
#include "HelpWindow.h"
#include "PieceSetDialog.h"
#include "StartSettingsDialog.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm3.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace tumblo::test {

// Some cases belong to one manager: openbox's title-bar boxes, KWin's minimising of a dialog.
DesktopSessionNeeds DesktopNeeds()
{
    return {{},
            {{"DesktopFrames.*", WindowManager::Openbox}, {"WindowOwners.UnderKWin*", WindowManager::KWin}}};
}

namespace {

QImage screenShot() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

struct Frame {
    QRect client;     // on the screen
    QRect titleBar;   // the frame's part above the client
};

Frame frameOf(QWidget &window)
{
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), id, root(), 0, 0), nullptr);
    const QPoint origin = at ? QPoint(at->dst_x, at->dst_y) : QPoint();
    std::free(at);
    const std::vector<std::uint32_t> extents = values(id, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    Frame frame;
    frame.client = QRect(origin, window.size());
    frame.titleBar = QRect(origin.x() - int(extents[0]), origin.y() - int(extents[2]),
                           window.width() + int(extents[0] + extents[1]), int(extents[2]));
    return frame;
}

// The boxes at the right end of the title bar: stretches of the title bar's middle row that
// differ from its background, counted from the right edge up to the first wide plain gap.
int boxesAtTheRight(const QImage &screen, const QRect &titleBar)
{
    const int y = titleBar.center().y();
    const int right = titleBar.right() - 2; // inside the frame's own border
    // The background: the colour just left of the boxes' area, in the middle of the bar.
    std::vector<QRgb> row;
    for (int x = right; x >= titleBar.left() + titleBar.width() / 2; --x)
        row.push_back(screen.pixel(x, y));
    QMap<QRgb, int> counts;
    for (QRgb colour : row)
        ++counts[colour];
    QRgb background = row.front();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts[background])
            background = it.key();
    int boxes = 0;
    int plain = 0;
    bool inBox = false;
    for (QRgb colour : row) {
        if (colour != background) {
            if (!inBox)
                ++boxes;
            inBox = true;
            plain = 0;
        } else {
            inBox = false;
            if (++plain > 12 && boxes > 0)
                break; // past the boxes: the caption's plain stretch
        }
    }
    return boxes;
}

// What the window asks of any window manager: a size fixed at its client size, and through the
// Motif hints, which boxes and functions. Openbox reads these for the functions only.
void expectHints(QWidget &window, bool minimise)
{
    const xcb_window_t id = xcb_window_t(window.winId());
    const std::vector<std::uint32_t> size = values(id, "WM_NORMAL_HINTS"); // flags, x, y, w, h, min, max
    ASSERT_GE(size.size(), 9u);
    EXPECT_TRUE(size[0] & 16 && size[0] & 32) << "no minimum or maximum size";
    EXPECT_EQ(QSize(int(size[5]), int(size[6])), window.size());
    EXPECT_EQ(QSize(int(size[7]), int(size[8])), window.size());
    const std::vector<std::uint32_t> motif = values(id, "_MOTIF_WM_HINTS"); // flags, functions, decorations
    ASSERT_GE(motif.size(), 3u);
    enum { FunctionAll = 1, FunctionMinimise = 8, FunctionMaximise = 16, FunctionClose = 32 };
    enum { DecorationAll = 1, DecorationMinimise = 32, DecorationMaximise = 64 };
    EXPECT_EQ(motif[0] & 3, 3u) << "functions and decorations both given";
    // Qt also asks for the resize function; the size hints above keep the size fixed all the same.
    EXPECT_EQ(motif[1] & (FunctionAll | FunctionMaximise), 0u);
    EXPECT_EQ(bool(motif[1] & FunctionMinimise), minimise);
    EXPECT_TRUE(motif[1] & FunctionClose);
    EXPECT_EQ(motif[2] & (DecorationAll | DecorationMaximise), 0u);
    EXPECT_EQ(bool(motif[2] & DecorationMinimise), minimise);
}

class DesktopFrames : public DesktopTest {
protected:
    // The boxes are counted on openbox's own title bars (the main runs these under openbox only);
    // the other managers have their test of what they allow in WindowOwnersTest.
    void setUpCase() override { InitPlayResources(); }

    // Shown as the game shows it, modal, then measured once openbox has framed it.
    void showModal(QWidget &window)
    {
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        ASSERT_TRUE(managed(window)) << "openbox did not frame " << window.windowTitle().toStdString();
    }
};

TEST_F(DesktopFrames, DialogsHaveTheCloseBoxOnly)
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    ASSERT_TRUE(managed(form));
    // To the left, out of the way: the right halves of the title bars are then seen against the
    // empty screen until openbox draws them.
    // Asked again while not there: a busy openbox can place the window anew after the first ask.
    form.move(0, 0);
    int polls = 0;
    ASSERT_TRUE(eventually([&] {
        if (frameOf(form).titleBar.right() < 400)
            return true;
        if (++polls % 25 == 0) {
            form.move(1, 0);
            form.move(0, 0);
        }
        return false;
    }));
    // Each belongs to the play window, as in the game.
    const std::vector<std::function<QWidget *()>> makers{
        [&] { return new TBtnBottomDlg(&form); }, [&] { return new TForm2(&form); },
        [&] { return new TAboutBox(&form); },     [&] { return new TForm3(&form); },
        [&] { return new TForm4(&form); },     [&] { return NewColourChooser(&form); },
    };
    for (const auto &make : makers) {
        std::unique_ptr<QWidget> dialog(make());
        if (dialog->isVisible()) {
            // The about window shows itself as the splash: let openbox frame it before it goes, as
            // a hide racing its first framing can leave a busy openbox drawing no title bar.
            ASSERT_TRUE(managed(*dialog));
            dialog->hide();
            QTest::qWait(100);
        }
        const QSize client = dialog->size();
        showModal(*dialog);
        if (HasFatalFailure())
            return;
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        expectHints(*dialog, false);
        const std::vector<std::uint32_t> actions = values(xcb_window_t(dialog->winId()), "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(has(actions, "_NET_WM_ACTION_CLOSE"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MINIMIZE"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_RESIZE"));
        EXPECT_EQ(frameOf(*dialog).client.size(), client) << "the window manager changed the fixed size";
        // Waited for, as openbox draws the frame after it has framed the window.
        int boxes = 0;
        EXPECT_TRUE(eventually([&] { return (boxes = boxesAtTheRight(screenShot(), frameOf(*dialog).titleBar)) == 1; }))
            << boxes << " boxes: others than the close box";
        // Still a keyboard-driven dialog: it has the focus.
        EXPECT_TRUE(eventually([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }));
        dialog->hide();
    }
}

// Openbox still draws a maximise box on the play window (no hint or type the game can set removes
// it without removing minimise too), but it allows no maximising and the box does nothing.
TEST_F(DesktopFrames, PlayWindowAllowsMinimiseAndCloseButNoMaximise)
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    ASSERT_TRUE(managed(form));
    const QSize client = form.size();
    expectHints(form, true);
    const std::vector<std::uint32_t> actions = values(xcb_window_t(form.winId()), "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_MINIMIZE"));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_RESIZE"));
    EXPECT_EQ(frameOf(form).client.size(), client);
    int boxes = 0;
    EXPECT_TRUE(eventually([&] { return (boxes = boxesAtTheRight(screenShot(), frameOf(form).titleBar)) == 3; }))
        << boxes << " boxes";
}

} // namespace
} // namespace tumblo::test
