#include "print/PreviewModel.h"
#include "print/PrintLayout.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

const QSize kBox(393, 385);

// An A4 sheet at 600 dpi with the given printable area.
PageMetrics a4(QRect printable = QRect(0, 0, 4960, 7016))
{
    return PageMetrics{QSize(4960, 7016), printable, 600, 600};
}

// Drags the picture by (dx, dy) preview pixels: press at its middle, one
// move, release.  Returns the scroll step of the move.
QPoint drag(PrintPreviewModel &m, int dx, int dy)
{
    const QPoint grip(m.picture().width() / 2, m.picture().height() / 2);
    m.press(grip);
    const QPoint scroll = m.move(grip + QPoint(dx, dy));
    m.release();
    return scroll;
}

} // namespace

TEST(PrintLayout, A4At600DpiShowsTheSheetAtOneFourteenth)
{
    const PrintLayout l = makePrintLayout(a4(), QSize(100, 100), 96, 96, kBox);
    EXPECT_EQ(l.PreviewDivisor, 14);
    const PrintPreviewModel m(l, kBox, 100);
    EXPECT_EQ(m.page(), QSize(354, 501));
    EXPECT_EQ(m.area(), QRect(0, 0, 354, 501));
}

TEST(PrintLayout, TheDivisorIsTheFirstAtWhichTheBoxSpansEitherSide)
{
    struct Case {
        QSize paper;
        int divisor;
    } cases[] = {
        {QSize(393, 10000), 1},                                // as wide as the box
        {QSize(394, 385), 1},                                  // only its height fits
        {QSize(394, 386), 2},                                  // neither
        {QSize(2000, 50000), 6},                               // 6 x 393 = 2358 spans the width
        {QSize(11790, 1), 1},                                  // one dimension is enough
        {QSize(11791, 11551), 35}, {QSize(19651, 19251), 100}, // past 50 x the box: 100
    };
    for (const Case &c : cases)
        EXPECT_EQ(previewDivisor(c.paper, kBox), c.divisor) << c.paper.width() << "x" << c.paper.height();
}

TEST(PrintLayout, APictureTooLargeForTheAreaKeepsItsShape)
{
    // 1024 x 768 on a 96-dpi screen wants 6400 x 4800 at 600 dpi; with a
    // printable width of 4760 both sides shrink by the same factor.
    const PrintLayout l = makePrintLayout(a4(QRect(100, 100, 4760, 6816)), QSize(1024, 768), 96, 96, kBox);
    EXPECT_EQ(l.PrintWidth, 4760);
    EXPECT_EQ(l.PrintHeight, 3570);
    // At 1000% it still fits, the same shape.
    EXPECT_EQ(printedSize(l, 1000), QSize(4760, 3570));
    // A small picture is carried over at its size on screen.
    const PrintLayout small = makePrintLayout(a4(QRect(100, 100, 4760, 6816)), QSize(200, 100), 96, 96, kBox);
    EXPECT_EQ(QSize(small.PrintWidth, small.PrintHeight), QSize(1250, 625));
    // At 192 pixels per inch (a desktop scale of 2) it is half as large.
    const PrintLayout scaled = makePrintLayout(a4(QRect(100, 100, 4760, 6816)), QSize(200, 100), 192, 192, kBox);
    EXPECT_EQ(QSize(scaled.PrintWidth, scaled.PrintHeight), QSize(625, 312));
}

TEST(PrintLayout, FittingScalesBothSidesByTheFactorOfTheSideThatOverrunsMost)
{
    const QSize area(1000, 500);
    EXPECT_EQ(fitInside(QSize(1000, 500), area), QSize(1000, 500)); // exactly the area
    EXPECT_EQ(fitInside(QSize(300, 200), area), QSize(300, 200));
    EXPECT_EQ(fitInside(QSize(4000, 1000), area), QSize(1000, 250)); // too wide
    EXPECT_EQ(fitInside(QSize(600, 1500), area), QSize(200, 500));   // too tall
    EXPECT_EQ(fitInside(QSize(3000, 2000), area), QSize(750, 500));  // both, the height decides
    EXPECT_EQ(fitInside(QSize(100000, 1), area), QSize(1000, 1));    // never thinner than a pixel
}

TEST(PrintLayout, SizesInPercentAreExact)
{
    PrintLayout l = makePrintLayout(a4(), QSize(16, 16), 96, 96, kBox); // 100 x 100 on paper
    EXPECT_EQ(printedSize(l, 29), QSize(29, 29));                       // 0.29f x 100 would give 28
    EXPECT_EQ(printedSize(l, 10), QSize(10, 10));
    EXPECT_EQ(printedSize(l, 5), QSize(10, 10)); // kept to 10..1000
    EXPECT_EQ(printedSize(l, 1000), QSize(1000, 1000));
}

TEST(PrintPreview, ZoomTenPercentPutsATenthAtTheAreasCorner)
{
    const PrintLayout l = makePrintLayout(a4(QRect(100, 100, 4760, 6816)), QSize(1024, 768), 96, 96, kBox);
    PrintPreviewModel m(l, kBox, 100);
    drag(m, 40, 60);
    EXPECT_NE(m.positionText(), QStringLiteral("X=0  Y=0"));
    m.setPercent(10);
    EXPECT_EQ(m.target(), QRect(0, 0, 476, 357));
    EXPECT_EQ(m.picture(), QRect(m.area().topLeft(), QSize(476 / 14, 357 / 14)));
    EXPECT_EQ(m.area().topLeft(), QPoint(100 / 14, 100 / 14));
    EXPECT_EQ(m.positionText(), QStringLiteral("X=0  Y=0"));
    EXPECT_EQ(m.sizeText(), QStringLiteral("10%"));
}

TEST(PrintPreview, AMoveIsCountedInPrinterPixelsFromThePrintableCorner)
{
    const PrintLayout l = makePrintLayout(a4(QRect(100, 100, 4760, 6816)), QSize(64, 48), 96, 96, kBox);
    PrintPreviewModel m(l, kBox, 100);
    drag(m, 10, 20);
    EXPECT_EQ(m.target(), QRect(140, 280, 400, 300));
    EXPECT_EQ(m.positionText(), QStringLiteral("X=140  Y=280"));
    // Only while the button is down.
    m.move(QPoint(50, 50));
    EXPECT_EQ(m.target().topLeft(), QPoint(140, 280));
}

TEST(PrintPreview, UnevenMarginsUseTheRealPrintableArea)
{
    // Left 50, top 80, right 210, bottom 136: the sheet less twice the
    // offsets would be 4860 x 6856, past what this printer can reach.
    const PrintLayout l = makePrintLayout(a4(QRect(50, 80, 4700, 6800)), QSize(320, 240), 96, 96, kBox);
    EXPECT_EQ(l.OffsetX, 50);
    EXPECT_EQ(l.OffsetY, 80);
    EXPECT_EQ(l.AreaWidth, 4700);
    EXPECT_EQ(l.AreaHeight, 6800);
    PrintPreviewModel m(l, kBox, 100);
    EXPECT_EQ(m.area(), QRect(3, 5, 335, 485));
    drag(m, 1000, 1000);
    const QRect t = m.target();
    EXPECT_EQ(t.size(), QSize(2000, 1500));
    EXPECT_EQ(t.x() + t.width(), 4700);
    EXPECT_EQ(t.y() + t.height(), 6800);
}

TEST(PrintPreview, DraggingStopsFlushAgainstEachEdge)
{
    const PrintLayout l = makePrintLayout(a4(QRect(100, 100, 4760, 6816)), QSize(320, 240), 96, 96, kBox);
    struct Case {
        const char *edge;
        QPoint by;
        QPoint previewAt; // relative to the area's corner
        QPoint paperAt;
    } cases[] = {
        {"left", QPoint(-500, 30), QPoint(0, 30), QPoint(0, 420)},
        {"top", QPoint(30, -500), QPoint(30, 0), QPoint(420, 0)},
        // 340 - 142 = 198 preview pixels; on paper the picture ends at the
        // area's edge, neither past it (198 x 14 = 2772) nor short of it
        // (379 x 14 = 5306).
        {"right", QPoint(2000, 30), QPoint(198, 30), QPoint(4760 - 2000, 420)},
        {"bottom", QPoint(30, 2000), QPoint(30, 486 - 107), QPoint(420, 6816 - 1500)},
    };
    for (const Case &c : cases) {
        PrintPreviewModel m(l, kBox, 100);
        EXPECT_EQ(m.picture().size(), QSize(142, 107));
        drag(m, c.by.x(), c.by.y());
        EXPECT_EQ(m.picture().topLeft() - m.area().topLeft(), c.previewAt) << c.edge;
        EXPECT_EQ(m.target().topLeft(), c.paperAt) << c.edge;
        EXPECT_TRUE(QRect(0, 0, l.AreaWidth, l.AreaHeight).contains(m.target())) << c.edge;
    }
}

TEST(PrintPreview, APictureAsWideAsTheAreaMovesOnlyUpAndDown)
{
    // 2000 x 800 screen pixels: fitted to 4760 x 1904 on paper.
    const PrintLayout l = makePrintLayout(a4(QRect(100, 100, 4760, 6816)), QSize(2000, 800), 96, 96, kBox);
    PrintPreviewModel m(l, kBox, 100);
    EXPECT_EQ(m.picture().width(), m.area().width());
    drag(m, 50, 70);
    EXPECT_EQ(m.picture().left(), m.area().left());
    EXPECT_EQ(m.picture().top(), m.area().top() + 70);
    EXPECT_EQ(m.target(), QRect(0, 980, 4760, 1904));
}

TEST(PrintPreview, TheBoxScrollsAlongPastFourFifthsAndBackBeforeHalf)
{
    const PrintLayout l = makePrintLayout(a4(), QSize(320, 240), 96, 96, kBox);
    PrintPreviewModel m(l, kBox, 100); // picture 142 x 107 on a 354 x 501 page
    const QPoint grip(5, 5);
    m.press(grip);
    // Bottom at 150: short of 4/5 of 385 (308); then at 310.
    EXPECT_EQ(m.move(grip + QPoint(0, 43)), QPoint(0, 0));
    EXPECT_EQ(m.move(grip + QPoint(0, 160)), QPoint(0, 1));
    // Right edge at 314 (4/5 of 393) on the same move sideways.
    EXPECT_EQ(m.picture().topLeft(), QPoint(0, 203));
    EXPECT_EQ(m.move(grip + QPoint(172, 0)), QPoint(1, 1));
    m.release();
    // Pulled back up: scrolls up once its top is above half the box (192).
    m.press(grip);
    // Top at 198: pulled up, but still below half; the right edge is still
    // at four fifths.
    EXPECT_EQ(m.move(grip + QPoint(0, -5)), QPoint(1, 0));
    EXPECT_EQ(m.move(grip + QPoint(0, -12)), QPoint(1, -1)); // top at 186
    EXPECT_EQ(m.move(grip + QPoint(-100, 0)), QPoint(-1, -1));
}

TEST(PrintPreview, PointerPositionsFallInTheirPreviewPixel)
{
    struct Case {
        qreal position, ratio;
        int pixel;
    } cases[] = {
        {20.0, 1, 20},       {20.7, 1, 20},       // a fraction of a pixel at scale 1
        {20.5, 2, 20},       {26.0, 2, 26},       // odd and even device pixels at scale 2
        {25.9999999, 2, 26}, {26.4999999, 2, 26}, // what the toolkit may hand over for them
        {26.0000001, 2, 26}, {-0.5, 2, -1},       // left of the picture
        {2.0, 1.5, 2},       {2.6666667, 1.5, 2}, // 3 and 4 device pixels at 1.5
    };
    for (const Case &c : cases)
        EXPECT_EQ(previewPixel(c.position, c.ratio), c.pixel) << c.position << " at " << c.ratio;
}
