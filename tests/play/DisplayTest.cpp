// SPDX-License-Identifier: GPL-3.0-or-later
// Display: the cells follow the board, their pixels, the counters and the level banner.
#include "PlayFixture.h"

#include "CellBoard.h"
#include "PlayColours.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>

namespace tumblo::test {
namespace {

class DisplayTest : public PlayTest {
protected:
    // The client area drawn afresh, whole.
    QImage grabClient()
    {
        return form().centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The client area as the window shows it after its pending repaints, each limited to what changed.
    QImage shownClient()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QApplication::processEvents();
        const QWidget *client = form().centralWidget();
        const QImage window = form().screen()->grabWindow(form().winId()).toImage();
        return window.copy(QRect(client->mapTo(&form(), QPoint(0, 0)), client->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
    CellBoard &cells() { return *form().Cells; }
};

TEST_F(DisplayTest, CellsArePaintedAtTheirPixels)
{
    startUp();
    game().Board.at(3, 14) = 1;  // top row, last column
    game().Board.at(27, 3) = 1;  // bottom row, first column
    form().ShowBoard();
    const QImage image = grabClient();
    // The last column covers x = 170..185: outline on both edges, fill inside.
    EXPECT_EQ(image.pixelColor(170, 12), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(185, 12), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(177, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(177, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(177, 12), QColor(kClYellow));
    EXPECT_EQ(image.pixelColor(171, 6), QColor(kClYellow));
    // The last row covers y = 365..380.
    EXPECT_EQ(image.pixelColor(12, 365), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(12, 380), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(12, 372), QColor(kClYellow));
    // A hidden cell shows the background.
    EXPECT_EQ(image.pixelColor(100, 200), QColor(kClGray));
    // The preview: the first piece (type 1) has a block at row 2, column 2.
    const QRect preview = CellBoard::previewCellRect(2, 2);
    EXPECT_EQ(preview, QRect(220, 45, 16, 16));
    EXPECT_EQ(image.pixelColor(preview.center()), QColor(kClYellow));
    EXPECT_EQ(image.pixelColor(preview.topLeft()), QColor(Qt::black));
}

TEST_F(DisplayTest, FrameAndWellBackgroundPixels)
{
    startUp();
    const QImage image = shownClient();
    const QPalette &palette = form().centralWidget()->palette();
    // The raised frame at 3..187 × 3..382: light above and to the left, dark below and to the right.
    EXPECT_EQ(image.pixel(3, 200), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(image.pixel(100, 3), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(image.pixel(187, 200), palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(100, 382), palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(2, 200), palette.color(QPalette::Window).rgb());
    // The well's background at 5..185 × 5..380: black outline, grey inside.
    for (const QPoint edge : {QPoint(5, 100), QPoint(185, 100), QPoint(100, 5), QPoint(100, 380)})
        EXPECT_EQ(image.pixelColor(edge), QColor(Qt::black)) << edge.x() << "," << edge.y();
    EXPECT_EQ(image.pixelColor(6, 6), QColor(kClGray));
    EXPECT_EQ(image.pixelColor(184, 379), QColor(kClGray));
    EXPECT_EQ(image, grabClient());
}

TEST_F(DisplayTest, RecolouredBackgroundKeepsItsOutlineAndTheCellsOnTop)
{
    startUp();
    game().Board.at(12, 8) = 1;
    form().ShowBoard();
    shownClient();
    form().Shape1->setBrushColour(QColor(kClGreen));
    const QImage image = shownClient();
    EXPECT_EQ(image.pixelColor(6, 6), QColor(kClGreen));
    EXPECT_EQ(image.pixelColor(5, 100), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(185, 379), QColor(Qt::black));
    const QRect cell = CellBoard::wellCellRect(10, 6);
    EXPECT_EQ(image.pixelColor(cell.center()), QColor(kClYellow));
    EXPECT_EQ(image.pixelColor(cell.topLeft()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(cell.topLeft() - QPoint(1, 1)), QColor(kClGreen));
    EXPECT_EQ(image, grabClient());
}

TEST_F(DisplayTest, HidingACellKeepsItsNeighboursOutline)
{
    startUp();
    game().Board.at(12, 7) = 1;
    game().Board.at(12, 8) = 1;
    form().ShowBoard();
    shownClient();
    game().Board.at(12, 8) = 0;
    form().ShowBoard();
    const QImage image = shownClient();
    // Cell (10, 5) covers x = 65..80 and stays; (10, 6), right of it, shows the background again.
    const int y = CellBoard::wellCellRect(10, 6).center().y();
    EXPECT_EQ(image.pixelColor(80, y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(79, y), QColor(kClYellow));
    EXPECT_EQ(image.pixelColor(81, y), QColor(kClGray));
    EXPECT_EQ(image.pixelColor(95, y), QColor(kClGray));
    EXPECT_EQ(image, grabClient());
}

// Repaints limited to what changed must leave the same picture as drawing everything afresh.
TEST_F(DisplayTest, PartialRepaintsMatchAWholeRepaint)
{
    startUp();
    shownClient();
    form().SpeedButton1Click();
    for (int r = 3; r <= 27; ++r)
        for (int c = 3; c <= 14; ++c)
            game().Board.at(r, c) = ((r * 7 + c * 3) % 5) < 2 ? 1 : 0;
    unsigned seed = 7;
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        // A few cells flipped among visible neighbours, as a moving piece does.
        for (int flip = 0; flip < 3; ++flip) {
            seed = seed * 1103515245u + 12345u;
            Byte &cell = game().Board.at(3 + int(seed >> 8) % 25, 3 + int(seed >> 20) % 12);
            cell = cell != 0 ? 0 : 1;
        }
        form().ShowBoard();
        if (step % 10 == 5) {
            game().Level = static_cast<Byte>(step / 10 + 2);
            form().StartLevelBanner();
            form().ShowNextPiece();
        }
        if (step == 20)
            form().Shape1->setBrushColour(QColor(kClNavy));
        if (step == 30)
            runBannerOut();
        ASSERT_EQ(shownClient(), grabClient());
    }
}

// Records the regions painted on a widget.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

TEST_F(DisplayTest, ShowBoardRepaintsOnlyTheCellsThatChanged)
{
    startUp();
    PaintSpy spy(form().Cells);
    // Let the window's first paint go by.
    for (int i = 0; i < 5 && (i == 0 || spy.paints != 0); ++i) {
        spy.paints = 0;
        QApplication::processEvents();
    }
    spy.paints = 0;
    spy.painted = QRegion();
    form().ShowBoard();
    QApplication::processEvents();
    EXPECT_EQ(spy.paints, 0);

    game().Board.at(12, 8) = 1;
    form().ShowBoard();
    QApplication::processEvents();
    EXPECT_EQ(spy.painted, QRegion(CellBoard::wellCellRect(10, 6)));
}

TEST_F(DisplayTest, AnyNonZeroCellShowsButThePreviewShowsOnlyOnes)
{
    startUp();
    game().Board.at(10, 5) = 2;
    form().ShowBoard();
    EXPECT_TRUE(cells().wellCellVisible(8, 3));
    game().Board.at(10, 5) = 0;
    form().ShowBoard();
    EXPECT_FALSE(cells().wellCellVisible(8, 3));

    game().NextPiece = PieceGrid{};
    game().NextPiece.at(1, 1) = 1;
    game().NextPiece.at(1, 2) = 2;
    form().ShowNextPiece();
    EXPECT_TRUE(cells().previewCellVisible(1, 1));
    EXPECT_FALSE(cells().previewCellVisible(1, 2));
}

TEST_F(DisplayTest, HideWellRowHidesTwelveCells)
{
    startUp();
    for (int col = 3; col <= 14; ++col)
        game().Board.at(27, col) = 1;
    game().Board.at(26, 3) = 1;
    form().ShowBoard();
    form().HideWellRow(27);
    for (int c = 1; c <= 12; ++c)
        EXPECT_FALSE(cells().wellCellVisible(25, c));
    EXPECT_TRUE(cells().wellCellVisible(24, 1));
}

TEST_F(DisplayTest, CountersShowSignedDecimals)
{
    startUp();
    game().Score = -120;
    game().Lines = 31;
    game().Level = 2;
    form().ShowCounters();
    EXPECT_EQ(form().Label4->text(), QStringLiteral("-120"));
    EXPECT_EQ(form().Label5->text(), QStringLiteral("31"));
    EXPECT_EQ(form().Label6->text(), QStringLiteral("2"));
}

TEST_F(DisplayTest, BannerIsRedOverTheWellAndRenderedOncePerLevel)
{
    startUp();
    form().SpeedButton1Click();
    EXPECT_EQ(game().BannerTicks, 1);
    ASSERT_TRUE(cells().bannerVisible());
    EXPECT_EQ(cells().bannerText(), QStringLiteral("1"));
    const QRect banner = cells().bannerRect();
    EXPECT_EQ(banner.topLeft(), QPoint(45, 90));
    // 144 points: a glyph box far taller than any label, within the well.
    EXPECT_GT(banner.height(), 150);
    EXPECT_LE(banner.bottom(), 380);

    auto redPixels = [&] {
        const QImage image = grabClient();
        int count = 0;
        for (int y = banner.top(); y <= banner.bottom(); ++y)
            for (int x = banner.left(); x <= banner.right(); ++x)
                count += image.pixelColor(x, y) == QColor(kClRed) ? 1 : 0;
        return count;
    };
    EXPECT_GT(redPixels(), 500);
    // Transparent around the digit: the well's background shows at the box's corner.
    EXPECT_EQ(grabClient().pixelColor(banner.topLeft() + QPoint(1, 1)), QColor(kClGray));

    runBannerOut();
    EXPECT_FALSE(cells().bannerVisible());
    EXPECT_EQ(redPixels(), 0);

    form().N1Click();
    game().Level = 2;
    form().StartLevelBanner();
    game().Level = 1;
    form().StartLevelBanner();
    EXPECT_EQ(cells().renderedBannerCount(), 2);
}

} // namespace
} // namespace tumblo::test
