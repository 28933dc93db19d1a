// SPDX-License-Identifier: GPL-3.0-or-later
// At any scale factor the well's and the preview's cells lie on whole device pixels, each the same.
#include "AppWindows.h"
#include "CellBoard.h"
#include "ChildRun.h"
#include "PlayColours.h"
#include "TAboutBox.h"
#include "TForm1.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace tumblo::test {
namespace {

// What the window shows, in device pixels, once its pending repaints are done: its backing store.
QImage shown(TForm1 &form)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QApplication::processEvents();
    QPaintDevice *store = form.backingStore() ? form.backingStore()->paintDevice() : nullptr;
    if (!store || store->devType() != QInternal::Image) {
        ADD_FAILURE() << "the window's backing store is no image";
        return QImage();
    }
    return static_cast<QImage *>(store)->convertToFormat(QImage::Format_RGB32);
}

// The whole window painted afresh, in device pixels.
QImage repainted(TForm1 &form) { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

struct Run {
    int start;
    int length;
    QRgb colour;
};

// The runs of one colour along a line of pixels, from `from` for `length` steps.
std::vector<Run> runsAlong(const QImage &image, QPoint from, QPoint step, int length)
{
    std::vector<Run> runs;
    QPoint at = from;
    for (int i = 0; i < length; ++i, at += step) {
        const QRgb colour = image.pixel(at);
        if (!runs.empty() && runs.back().colour == colour)
            ++runs.back().length;
        else
            runs.push_back({i, 1, colour});
    }
    return runs;
}

// One line across a row or column of count shown cells: where each cell starts (its outline) and
// how wide it is, outlines included. Fails unless every fill and every outline has the same width.
struct Line {
    std::vector<int> starts;
    int size = 0;
    int outline = 0;
};

void measure(const QImage &image, QPoint from, QPoint step, int length, int count, Line &line)
{
    const std::vector<Run> runs = runsAlong(image, from, step, length);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = kClYellow | 0xff000000;
    std::vector<std::size_t> fills;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].colour == fill)
            fills.push_back(i);
    ASSERT_EQ(int(fills.size()), count);
    const Run &first = runs[fills.front()];
    ASSERT_GT(fills.front(), 0u);
    line.outline = runs[fills.front() - 1].length;
    line.size = first.length + 2 * line.outline;
    for (std::size_t f : fills) {
        ASSERT_LT(f + 1, runs.size());
        const Run &before = runs[f - 1];
        const Run &after = runs[f + 1];
        EXPECT_EQ(before.colour, black);
        EXPECT_EQ(after.colour, black);
        EXPECT_EQ(runs[f].length, first.length) << "a fill of another width at " << runs[f].start;
        EXPECT_EQ(before.length, line.outline) << "an outline of another width at " << before.start;
        EXPECT_EQ(after.length, line.outline) << "an outline of another width at " << after.start;
        const QPoint start = from + step * before.start;
        line.starts.push_back(step.x() ? start.x() : start.y());
    }
}

// Every cell of a grid compared with its first: same pixels, outline included.
void expectSameCells(const QImage &image, const Line &columns, const Line &rows)
{
    const QImage first = image.copy(columns.starts[0], rows.starts[0], columns.size, rows.size);
    for (std::size_t r = 0; r < rows.starts.size(); ++r)
        for (std::size_t c = 0; c < columns.starts.size(); ++c)
            EXPECT_EQ(image.copy(columns.starts[c], rows.starts[r], columns.size, rows.size), first)
                << "cell " << r + 1 << "," << c + 1;
}

// Runs at the scale factor the child was started with (QT_SCALE_FACTOR).
TEST(CellScale, DISABLED_AtThisFactor)
{
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    form.Timer3Timer();
    CellBoard &cells = *form.Cells;
    const qreal scale = form.devicePixelRatioF();
    cells.setWellCellsVisible([](int, int) { return true; });
    cells.setPreviewCellsVisible([](int, int) { return true; });
    QImage image = shown(form);
    if (!qEnvironmentVariableIsEmpty(kPictureDirVariable))
        image.save(QDir(qEnvironmentVariable(kPictureDirVariable)).filePath(QStringLiteral("cells-%1.png").arg(scale)));

    // Device pixel of a point of the canvas.
    const auto device = [&](QPointF logical) {
        return (QPointF(cells.mapTo(&form, QPoint(0, 0))) + logical) * scale;
    };
    const auto across = [&](qreal logical) { return int(std::ceil(logical * scale)); };
    const QPointF wellMiddle = QRectF(CellBoard::wellCellRect(1, 1)).center();
    Line wellColumns, wellRows;
    measure(image, QPoint(across(cells.mapTo(&form, QPoint(0, 0)).x()), device(wellMiddle).y()),
            QPoint(1, 0), across(195), CellBoard::kWellCols, wellColumns);
    measure(image, QPoint(device(wellMiddle).x(), across(cells.mapTo(&form, QPoint(0, 0)).y())),
            QPoint(0, 1), across(cells.height()), CellBoard::kWellRows, wellRows);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(wellColumns.size, wellRows.size);
    EXPECT_LE(std::abs(wellColumns.size - wellColumns.outline - CellBoard::kPitch * scale), 1.0);
    EXPECT_GE(wellColumns.outline, std::max(1, int(std::floor(scale))));
    EXPECT_LE(wellColumns.outline, int(std::ceil(scale)));
    expectSameCells(image, wellColumns, wellRows);
    // The cells cover the well's background exactly: no strip of it right of or below the last cell.
    const QRgb gray = kClGray | 0xff000000;
    const int wellRight = wellColumns.starts.back() + wellColumns.size;
    const int wellBottom = wellRows.starts.back() + wellRows.size;
    for (int y = wellRows.starts[0]; y < wellBottom; y += 7)
        EXPECT_NE(image.pixel(wellRight, y), gray) << "background right of the last column at " << y;
    for (int x = wellColumns.starts[0]; x < wellRight; x += 7)
        EXPECT_NE(image.pixel(x, wellBottom), gray) << "background below the last row at " << x;

    const QPointF previewMiddle = QRectF(CellBoard::previewCellRect(1, 1)).center();
    const QPointF previewFrom = device(QPointF(195, 25));
    Line previewColumns, previewRows;
    measure(image, QPoint(previewFrom.x(), device(previewMiddle).y()), QPoint(1, 0), across(95),
            CellBoard::kPreviewSize, previewColumns);
    measure(image, QPoint(device(previewMiddle).x(), previewFrom.y()), QPoint(0, 1), across(90),
            CellBoard::kPreviewSize, previewRows);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(previewColumns.size, wellColumns.size);
    EXPECT_EQ(previewColumns.outline, wellColumns.outline);
    expectSameCells(image, previewColumns, previewRows);

    // Cells changed one by one repaint no more and no less than a whole repaint would.
    cells.setWellCellsVisible([](int r, int c) { return (r + c) % 2 == 0; });
    cells.setPreviewCellsVisible([](int r, int c) { return r == c; });
    for (int c = 1; c <= CellBoard::kWellCols; c += 3)
        cells.setWellCellColour(25, c, QColor(kClRed));
    EXPECT_EQ(shown(form), repainted(form));
}

// The title picture keeps its hard pixel edges when a whole factor enlarges it.
TEST(CellScale, DISABLED_TitlePictureAtThisFactor)
{
    AppWindows windows;
    const qreal scale = windows.AboutBox->devicePixelRatioF();
    ASSERT_EQ(scale, std::floor(scale)) << "run at whole factors only: others smooth the picture";
    QLabel &icon = *windows.AboutBox->ProgramIcon;
    const QImage image = icon.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = TitlePicture()
                                .toImage()
                                .copy(QRect(QPoint(0, 0), icon.size()))
                                .scaled(icon.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    if (!qEnvironmentVariableIsEmpty(kPictureDirVariable)) {
        image.save(QDir(qEnvironmentVariable(kPictureDirVariable)).filePath(QStringLiteral("title-%1.png").arg(scale)));
        expected.save(QDir(qEnvironmentVariable(kPictureDirVariable)).filePath(QStringLiteral("title-expected-%1.png").arg(scale)));
    }
    EXPECT_EQ(image, expected);
}

TEST(CellScale, EveryCellAlikeOnWholeDevicePixels)
{
    for (const char *factor : {"1", "1.25", "1.5", "1.75", "2"}) {
        SCOPED_TRACE(factor);
        QProcessEnvironment env;
        env.insert("QT_SCALE_FACTOR", factor);
        const bool whole = std::strchr(factor, '.') == nullptr;
        const ChildResult child =
            RunChildTest(whole ? "CellScale.DISABLED_*" : "CellScale.DISABLED_AtThisFactor", env);
        EXPECT_TRUE(child.finished && child.exitCode == 0) << child.output.toStdString();
        EXPECT_TRUE(child.output.contains("[       OK ] CellScale.DISABLED_AtThisFactor")) << child.output.toStdString();
    }
}

} // namespace
} // namespace tumblo::test
