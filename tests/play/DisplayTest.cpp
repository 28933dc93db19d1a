// Display: the cells follow the board, their pixels, the counters and the level banner.
#include "PlayFixture.h"

#include "CellBoard.h"
#include "PlayColours.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>

namespace tumblo::test {
namespace {

class DisplayTest : public PlayTest {
protected:
    QImage grabClient() { return form().centralWidget()->grab().toImage(); }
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

    for (int i = 0; i < 14; ++i)
        form().Timer4Timer();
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
