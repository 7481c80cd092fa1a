/*
 * Tests the arrow preview helpers: how the head's angle and barb length are clamped, the preview's
 * size and arrow points at a given pixel density, and the preview drawn over a capture. Every
 * geometry and rendering check uses the default shape on the 96 ppi size, so all expected points
 * follow from one layout.
 */
#include "PatternImage.h"
#include "editor/tools/ArrowPreview.h"

#include <gtest/gtest.h>

using namespace orvex;

TEST(ArrowPreview, LimitsAndReset)
{
    // An angle above 180 is held at 180, and a negative length is held at 0.
    const ArrowShape held = clampArrowShape(ArrowShape{200, -5});
    EXPECT_EQ(held.angle, 180);
    EXPECT_EQ(held.length, 0);
    const ArrowShape kept = clampArrowShape(ArrowShape{45, 100});
    EXPECT_EQ(kept.angle, 45);
    EXPECT_EQ(kept.length, 100);
    EXPECT_EQ(kDefaultArrowShape.angle, 30);
    EXPECT_EQ(kDefaultArrowShape.length, 14);
}

TEST(ArrowPreview, BarbsAtNinetySixPpi)
{
    EXPECT_EQ(arrowPreviewSize(96), QSize(120, 93));
    EXPECT_EQ(arrowPreviewSize(192), QSize(240, 186));
    const ArrowPreviewGeometry g = arrowPreviewGeometry(QSize(120, 93), 96, kDefaultArrowShape);
    // The shaft is vertical at half the width (120 / 2 = 60). The barbs sit 7 either side of it
    // and 12 below the tip.
    EXPECT_EQ(g.base, QPoint(60, 84));
    EXPECT_EQ(g.tip, QPoint(60, 9));
    EXPECT_EQ(g.p1, QPoint(53, 21));
    EXPECT_EQ(g.p2, QPoint(67, 21));

    // Angle 0 lays both barbs along the shaft; length 0 leaves them at the tip.
    const ArrowPreviewGeometry along = arrowPreviewGeometry(QSize(120, 93), 96, ArrowShape{0, 14});
    // With angle 0, each barb runs 14 straight down from the tip at y 9, so both end at y 23.
    EXPECT_EQ(along.p1, QPoint(60, 23));
    EXPECT_EQ(along.p2, QPoint(60, 23));
    const ArrowPreviewGeometry none = arrowPreviewGeometry(QSize(120, 93), 96, ArrowShape{30, 0});
    EXPECT_EQ(none.p1, none.tip);
    EXPECT_EQ(none.p2, none.tip);
}

TEST(ArrowPreview, DrawnOverTheMiddleOfTheCapture)
{
    const QImage capture = test::pattern(400, 300);
    const DrawPen pen{0xFFFF0000u, 1};
    const QImage open = renderArrowPreview(capture, QSize(400, 300), QSize(120, 93), 96, kDefaultArrowShape,
                                           ArrowTool::Head::Open, pen);
    ASSERT_EQ(open.size(), QSize(120, 93));
    // The preview's top-left pixel shows the capture's centre (400 / 2, 300 / 2), so preview pixel
    // (119, 92) maps to capture pixel (319, 242).
    EXPECT_EQ(test::at(open, 0, 0), test::patternAt(200, 150));
    EXPECT_EQ(test::at(open, 119, 92), test::patternAt(319, 242));
    // Shaft and tip; the open barbs leave their end pixels out.
    EXPECT_EQ(test::at(open, 60, 84), pen.colour);
    EXPECT_EQ(test::at(open, 60, 9), pen.colour);
    EXPECT_EQ(test::at(open, 60, 85), test::patternAt(260, 235));
    EXPECT_NE(test::at(open, 53, 21), pen.colour);
    EXPECT_EQ(test::at(open, 54, 20), pen.colour);

    const QImage filled = renderArrowPreview(capture, QSize(400, 300), QSize(120, 93), 96, kDefaultArrowShape,
                                             ArrowTool::Head::Filled, pen);
    // A filled head also paints the barb ends and the triangle between them.
    EXPECT_EQ(test::at(filled, 53, 21), pen.colour);
    EXPECT_EQ(test::at(filled, 67, 21), pen.colour);
    EXPECT_EQ(test::at(filled, 58, 18), pen.colour); // inside the head
    EXPECT_NE(test::at(open, 58, 18), pen.colour);
}
