/*
 * Checks the tool previews. linePreview draws a stroke of the pen's colour and width across row 15
 * of a face-coloured image, and stampPreview shows the stamp's top-left corner on that face.
 */
#include "PatternImage.h"
#include "editor/tools/ToolboxPreview.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {
constexpr QRgb kFace = 0xFFF0F0F0u;
constexpr QRgb kInk = 0xFF0000FFu;
} // namespace

TEST(ToolboxPreview, LineRunsAcrossRowFifteen)
{
    const QImage thin = linePreview(QSize(60, 30), kFace, DrawPen{kInk, 1});
    EXPECT_EQ(test::at(thin, 4, 15), kInk);
    EXPECT_EQ(test::at(thin, 55, 15), kInk);
    // The stroke covers x 4 to 55; the end pixel at 56 is not drawn.
    EXPECT_EQ(test::at(thin, 56, 15), kFace); // the end pixel is left out
    EXPECT_EQ(test::at(thin, 3, 15), kFace);
    EXPECT_EQ(test::at(thin, 30, 14), kFace);

    // Width 5 covers rows 13 to 17, two either side of row 15.
    const QImage wide = linePreview(QSize(60, 30), kFace, DrawPen{kInk, 5});
    EXPECT_EQ(test::at(wide, 30, 13), kInk);
    EXPECT_EQ(test::at(wide, 30, 17), kInk);
    EXPECT_EQ(test::at(wide, 30, 18), kFace);
}

TEST(ToolboxPreview, StampPreviewShowsTheStampsCorner)
{
    const QImage none = stampPreview(QSize(20, 10), kFace, QImage());
    EXPECT_EQ(none, [] {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(kFace);
        return img;
    }());
    const QImage stamp = test::pattern(8, 30);
    const QImage shown = stampPreview(QSize(20, 10), kFace, stamp);
    EXPECT_EQ(test::at(shown, 7, 9), test::patternAt(7, 9));
    EXPECT_EQ(test::at(shown, 8, 0), kFace);
}
