/*
 * Tests OutputLayout, which places outputs, each given by a logical rectangle and a pixel size,
 * into one picture in pixels. The checks cover the scale chosen, the total size, each output's
 * pixel rectangle, whether an output is at that exact scale, mapping of logical rectangles to
 * pixels and back, and the dropping of outputs without a size.
 */
#include "platform/wayland/OutputLayout.h"

#include <gtest/gtest.h>

using namespace orvex::wayland;

namespace {

// Fills the name, logical rectangle and pixel size, and leaves the fourth field of OutputGeometry
// at 0.
OutputGeometry output(const char *name, QRect logical, QSize pixels)
{
    return {QString::fromLatin1(name), logical, pixels, 0};
}

} // namespace

TEST(OutputLayout, OneOutputIsThePictureAtItsScale)
{
    for (int scale : {1, 2, 3}) {
        // One output at an integer scale: the scale is pixels over logical units.
        const OutputLayout l({output("A", QRect(0, 0, 800, 450), QSize(800, 450) * scale)});
        EXPECT_DOUBLE_EQ(l.scale(), scale);
        EXPECT_EQ(l.size(), QSize(800, 450) * scale);
        EXPECT_EQ(l.pixelRect(0), QRect(QPoint(0, 0), QSize(800, 450) * scale));
        EXPECT_TRUE(l.exactScale(0));
        // Logical rectangles (a window) in pixels.
        EXPECT_EQ(l.toPixels(QRect(10, 20, 30, 40)), QRect(10 * scale, 20 * scale, 30 * scale, 40 * scale));
    }
}

TEST(OutputLayout, OutputsSideBySideMeetWithoutGapOrOverlapAndStartAtTheOrigin)
{
    // Positions need not start at 0 (outputs left of or above the first).
    const OutputLayout l({output("A", QRect(-1920, 0, 1920, 1080), QSize(1920, 1080)),
                          output("B", QRect(0, 100, 1280, 1024), QSize(1280, 1024))});
    // Shifted so the leftmost output starts at x 0: A goes to 0 and B to 1920; width 1920 + 1280 =
    // 3200, height max(1080, 100 + 1024) = 1124.
    EXPECT_EQ(l.size(), QSize(3200, 1124));
    EXPECT_EQ(l.pixelRect(0), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(l.pixelRect(1), QRect(1920, 100, 1280, 1024));
    // Logical x -10 is 10 pixels left of B's edge: 1920 - 10 = 1910.
    EXPECT_EQ(l.toPixels(QRect(-10, 50, 20, 10)), QRect(1910, 50, 20, 10));
}

TEST(OutputLayout, AnOutputAtASmallerScaleIsEnlargedIntoItsPlace)
{
    const OutputLayout l({output("HiDPI", QRect(0, 0, 1280, 720), QSize(2560, 1440)),
                          output("Plain", QRect(1280, 0, 1024, 768), QSize(1024, 768))});
    // The largest output scale, 2, is used for the whole picture.
    EXPECT_DOUBLE_EQ(l.scale(), 2.0);
    EXPECT_TRUE(l.exactScale(0));
    EXPECT_FALSE(l.exactScale(1));
    // Plain at scale 1 is doubled: logical x 1280 becomes 2560 and 1024x768 becomes 2048x1536, so
    // the width is 2560 + 2048 = 4608.
    EXPECT_EQ(l.pixelRect(1), QRect(2560, 0, 2048, 1536));
    EXPECT_EQ(l.size(), QSize(4608, 1536));
}

TEST(OutputLayout, PixelsOfAScaledOutputMapToTheLogicalUnitsCoveringThem)
{
    const OutputLayout l({output("A", QRect(0, 0, 800, 450), QSize(1600, 900))});
    // Odd pixels start and end inside a logical unit: the unit is taken whole.
    EXPECT_EQ(l.outputPixelsToLogical(0, QRect(3, 5, 301, 203)), QRect(1, 2, 151, 102));
    EXPECT_EQ(l.outputPixelsToLogical(0, QRect(2, 4, 2, 2)), QRect(1, 2, 1, 1));
    // Never past the output.
    EXPECT_EQ(l.outputPixelsToLogical(0, QRect(1598, 898, 2, 2)), QRect(799, 449, 1, 1));
}

TEST(OutputLayout, OutputsWithoutASizeAreLeftOut)
{
    const OutputLayout l(
        {output("Off", QRect(0, 0, 0, 0), QSize()), output("On", QRect(0, 0, 640, 480), QSize(640, 480))});
    ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(l.output(0).name, QStringLiteral("On"));
    EXPECT_TRUE(OutputLayout(std::vector<OutputGeometry>()).isEmpty());
    // A default layout has a null size.
    EXPECT_EQ(OutputLayout().size(), QSize());
}
