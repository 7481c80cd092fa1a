/*
 * Checks the X pointer source against the live display. xdotool moves the pointer, then the
 * position and cursor picture read back must be consistent with it. A source built without a
 * connection must return nothing.
 */
#include "DesktopTestUtil.h"
#include "platform/x11/X11CursorSource.h"
#include "platform/x11/XConnection.h"

#include <gtest/gtest.h>

using namespace orvex;

TEST(CursorSource, GivesThePointersPictureAndPosition)
{
    X11CursorSource cursor(x11::XConnection::fromApplication());
    // --sync returns only after the pointer has arrived, so position() reads the new place.
    ASSERT_TRUE(test::runTool("xdotool", {"mousemove", "--sync", "431", "297"}));
    EXPECT_EQ(cursor.position(), QPoint(431, 297));

    const std::optional<CursorPicture> pic = cursor.currentCursor();
    ASSERT_TRUE(pic);
    const QImage &img = pic->image;
    EXPECT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_GE(img.width(), 4);
    EXPECT_LE(img.width(), 256);
    EXPECT_GE(img.height(), 4);
    EXPECT_LE(img.height(), 256);
    // The hot spot must be one of the image's pixels.
    EXPECT_TRUE(img.rect().contains(pic->hotSpot));
    // A cursor has both see-through and solid pixels, and premultiplied
    // colour never exceeds its alpha.
    int clear = 0, solid = 0;
    bool premultiplied = true;
    for (int y = 0; y < img.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(row[x]);
            clear += a == 0;
            solid += a == 255;
            // In premultiplied colour, no channel may exceed alpha; a fully clear pixel must
            // therefore be black.
            premultiplied = premultiplied && qRed(row[x]) <= a && qGreen(row[x]) <= a && qBlue(row[x]) <= a;
        }
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);
    EXPECT_TRUE(premultiplied);
}

TEST(CursorSource, WithoutAConnectionThereIsNoCursor)
{
    // With a null connection, currentCursor is empty and position is the default point (0, 0).
    X11CursorSource cursor(nullptr);
    EXPECT_FALSE(cursor.currentCursor());
    EXPECT_EQ(cursor.position(), QPoint());
}
