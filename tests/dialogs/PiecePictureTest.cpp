// SPDX-License-Identifier: GPL-3.0-or-later
// The piece set dialog's picture and layout: pixels of the shapes, boxes under the shapes.
#include "DialogDriver.h"
#include "GlyphButton.h"
#include "PiecePicture.h"
#include "PieceSetDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tumblo;

namespace {

// Checks the piece picture pixel by pixel, and the dialog that shows it against fixed geometry.
// The first test samples the points of the probe table, the second scans the whole picture for its
// colours and counts the filled area. The last test builds the dialog without showing it and
// compares its sizes, texts and tab order with constants. Each test makes its own picture or
// dialog, so they share no changing state and can run in any order.
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);

// A point in picture coordinates and its expected colour; what is printed when it fails. For type
// 13, k = 12 % 7 = 5 and m = 12 / 7 = 1, so its box starts at (381, 100). Its block (3,3) adds 30
// both ways: the outline runs at x = 411 and 426, the inside from 412 to 425, and 427 is silver
// again.
struct Probe {
    const char *what;
    int x, y;
    QRgb colour;
};

// Box of type t: x = 6 + 75k, y = 6 + 94m; block (i, j) at +15(j-1), +15(i-1).
const Probe kProbes[] = {
    {"top-left corner of the picture", 0, 0, kSilver},
    {"type 13's empty top-left block", 6 + 75 * 5, 6 + 94, kSilver},
    {"type 13's one block, outline corner", 6 + 75 * 5 + 30, 6 + 94 + 30, kBlack},
    {"type 13's one block, inside", 6 + 75 * 5 + 38, 6 + 94 + 38, kYellow},
    {"type 13's one block, just outside", 6 + 75 * 5 + 46, 6 + 94 + 38, kSilver},
    {"type 1, block (2,2) inside", 6 + 15 + 1, 6 + 15 + 1, kYellow},
    {"type 1, edge shared by (3,2) and (3,3)", 6 + 30, 6 + 30 + 8, kBlack},
    {"type 1, (2,3) is empty", 6 + 30 + 8, 6 + 15 + 8, kSilver},
    {"type 22, block (3,1) left outline", 6, 6 + 94 * 3 + 30 + 7, kBlack},
    {"type 22, block (3,5) right outline", 6 + 60 + 15, 6 + 94 * 3 + 30 + 7, kBlack},
    {"type 22, block (3,5) inside", 6 + 60 + 14, 6 + 94 * 3 + 30 + 14, kYellow},
    {"type 21, bottom block's bottom outline", 6 + 75 * 6 + 30 + 8, 6 + 94 * 2 + 60 + 15, kBlack},
    {"empty corner of the last row", 520, 380, kSilver},
};

} // namespace

TEST(PiecePicture, PixelsAtProbePoints)
{
    const QImage picture = PiecePicture();
    // Stops the test on a wrong size, since pixel() is valid only inside the image.
    ASSERT_EQ(picture.size(), QSize(540, 390));
    for (const Probe &probe : kProbes)
        EXPECT_EQ(picture.pixel(probe.x, probe.y), probe.colour) << probe.what;
}

TEST(PiecePicture, UsesOnlyTheThreeColoursAndCountsEveryBlock)
{
    const QImage picture = PiecePicture();
    // Neighbouring blocks share their outline but not their insides, so the sum is exact: 127 *
    // 196 = 24892. A missing block or a thicker outline changes it.
    int yellow = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // An assertion, so that the first stray pixel ends the test instead of reporting up to
            // 210600 of them.
            ASSERT_TRUE(c == kSilver || c == kBlack || c == kYellow) << x << ", " << y;
            yellow += c == kYellow;
        }
    // 127 blocks in the catalogue, each with a 14-by-14 inside.
    EXPECT_EQ(yellow, 127 * 14 * 14);
}

TEST(PieceSetLayout, DialogShowsThePictureAndTheBoxesSitUnderTheirShapes)
{
    TForm2 dialog;
    EXPECT_EQ(dialog.windowTitle(), "选择方块类型");
    EXPECT_EQ(dialog.size(), QSize(553, 435));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.Image1->geometry(), QRect(8, 8, 540, 390));
    // A pixmap may hand back its image in the platform's own format, and images of different
    // formats can compare unequal, hence the conversion.
    EXPECT_EQ(dialog.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              PiecePicture());

    // Entry 0 in both tables is padding, so that they are indexed by type number from 1.
    const int tops[] = {0, 80, 80, 80, 80, 80, 80, 80, 176, 176, 176, 176, 176, 176, 176,
                        272, 272, 272, 272, 280, 280, 280, 376, 376, 376, 376};
    const int lefts[] = {0, 40, 120, 192, 272, 344, 416, 488, 40, 120, 192, 264, 344, 416, 488,
                         40, 120, 192, 264, 344, 416, 488, 40, 120, 192, 264};
    for (int n = 1; n <= kTypeCount; ++n) {
        EXPECT_EQ(dialog.CheckBoxes[n]->geometry(), QRect(lefts[n], tops[n], 17, 17)) << "box " << n;
        EXPECT_TRUE(dialog.CheckBoxes[n]->text().isEmpty());
        // Within a few pixels of the middle of its shape's box, below the shape.
        const int middle = 8 + 6 + 75 * ((n - 1) % 7) + 38;
        // The 8 added to the left edge is half of the 17-pixel box. Type 1 gives 48 against 52;
        // type 7 gives 496 against 502, exactly the 6 allowed.
        EXPECT_LE(std::abs(lefts[n] + 8 - middle), 6) << "box " << n;
        EXPECT_EQ(dialog.TypeCheckBoxes[n], dialog.CheckBoxes[n]);
    }
    EXPECT_EQ(dialog.GroupBox1->geometry(), QRect(336, 296, 121, 97));
    EXPECT_EQ(dialog.GroupBox1->title(), "方块类型");
    EXPECT_EQ(dialog.RadioButton1->text(), "任天堂型");
    EXPECT_EQ(dialog.RadioButton2->text(), "手掌机型");
    EXPECT_EQ(dialog.RadioButton3->text(), "自定义型");
    EXPECT_EQ(dialog.RadioButton3->geometry(), QRect(16, 72, 89, 17));
    EXPECT_EQ(dialog.BitBtn1->geometry(), QRect(96, 400, 129, 33));
    EXPECT_EQ(dialog.BitBtn2->geometry(), QRect(328, 400, 129, 33));
    EXPECT_TRUE(dialog.BitBtn1->isDefault());
    EXPECT_EQ(dialog.Label1->text(), "必需重新游戏后新的选择才能够生效");
    EXPECT_TRUE(dialog.Label1->wordWrap());

    // Tab order: the buttons, then the boxes in type order, then the set.
    EXPECT_EQ(NextTabStop(dialog.BitBtn1), dialog.BitBtn2);
    EXPECT_EQ(NextTabStop(dialog.BitBtn2), dialog.CheckBoxes[1]);
    for (int n = 1; n < kTypeCount; ++n)
        EXPECT_EQ(NextTabStop(dialog.CheckBoxes[n]), dialog.CheckBoxes[n + 1]) << "box " << n;
    EXPECT_EQ(NextTabStop(dialog.CheckBoxes[25]), dialog.RadioButton1);
}
