#include "PatternImage.h"
#include "editor/tools/ZoomView.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

constexpr QRgb kInk = 0xFF2040F0u;
constexpr QRgb kBack = 0xFFFEDCBAu; // not a colour of the position pattern

ZoomTools tools(EditorTool tool, int width = 1, bool dropper = false)
{
    return ZoomTools{tool, dropper, DrawPen{kInk, width}};
}

QImage filled(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

int differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += test::at(a, x, y) != test::at(b, x, y);
    return n;
}

} // namespace

TEST(ZoomView, ScaleItemsAndMapping)
{
    const QStringList items = zoomScaleItems();
    ASSERT_EQ(items.size(), 15);
    EXPECT_EQ(items.front(), QStringLiteral("100%"));
    EXPECT_EQ(items.back(), QStringLiteral("1500%"));

    ZoomSession z;
    z.show(test::pattern(100, 80), QRect(QPoint(10, 20), QPoint(39, 59)));
    EXPECT_EQ(z.scale(), 1);
    EXPECT_EQ(z.paintSize(), QSize(30, 40));
    z.setScaleIndex(3);
    EXPECT_EQ(z.scale(), 4);
    EXPECT_EQ(z.paintSize(), QSize(120, 160));
    EXPECT_EQ(z.pixelAt({7, 8}), QPoint(1, 2));
    EXPECT_EQ(z.pixelAt({-1, 3}), QPoint(-1, 0));
    z.setScaleIndex(40);
    EXPECT_EQ(z.scale(), 15);
    // The copies hold the area and are not touched by the scale.
    EXPECT_EQ(test::at(z.working(), 0, 0), test::patternAt(10, 20));
    EXPECT_EQ(z.working(), z.source());
}

TEST(ZoomView, GridAbsentAtOneHundredPercent)
{
    ZoomSession z;
    z.show(test::pattern(50, 50), QRect(5, 5, 4, 3));
    z.toggleGrid();
    ASSERT_TRUE(z.grid());
    EXPECT_TRUE(zoomGridLines(40, 1).isEmpty());
    QImage shown = z.render();
    EXPECT_EQ(shown, z.working());

    // At 300%: lines after every cell but the last, rows and columns
    // inverted, crossings inverted twice.
    z.setScaleIndex(2);
    EXPECT_EQ(zoomGridLines(12, 3), (QVector<int>{2, 5, 8}));
    shown = z.render();
    ASSERT_EQ(shown.size(), QSize(12, 9));
    const QRgb p00 = test::patternAt(5, 5);
    EXPECT_EQ(test::at(shown, 0, 0), p00);
    EXPECT_EQ(test::at(shown, 2, 0), p00 ^ 0x00FFFFFFu);
    EXPECT_EQ(test::at(shown, 0, 2), p00 ^ 0x00FFFFFFu);
    EXPECT_EQ(test::at(shown, 2, 2), p00);
    EXPECT_EQ(test::at(shown, 11, 8), test::patternAt(8, 7)); // after the last cell: no line
    // The colour under a line or a crossing is the picture's.
    EXPECT_EQ(z.colourUnder({2, 0}), p00);
    EXPECT_EQ(z.colourUnder({2, 2}), p00);
    EXPECT_EQ(z.colourUnder({3, 2}), test::patternAt(6, 5));
    EXPECT_FALSE(z.colourUnder({12, 0}).has_value());

    z.toggleGrid();
    shown = z.render();
    EXPECT_EQ(test::at(shown, 2, 0), p00);
}

TEST(ZoomView, PencilStrokeIsPublishedAndRecorded)
{
    QImage capture = filled(60, 40, kBack);
    ZoomSession z;
    z.show(capture, QRect(10, 10, 20, 10));
    z.setScaleIndex(4); // 500%
    const ZoomTools pencil = tools(EditorTool::Pencil);

    z.press(false, {12, 7}, pencil); // pixel (2, 1)
    EXPECT_EQ(test::at(z.working(), 2, 1), kInk);
    EXPECT_EQ(test::at(capture, 12, 11), kBack); // not yet published
    ZoomUpdate u = z.move({32, 7}, pencil, capture, capture);
    EXPECT_TRUE(u.published);
    EXPECT_FALSE(u.pushHistory);
    EXPECT_EQ(u.cursor, ViewCursor::Pencil);
    for (int x = 2; x <= 6; ++x)
        EXPECT_EQ(test::at(capture, 10 + x, 11), kInk) << x;
    u = z.release({32, 7}, pencil, capture);
    EXPECT_TRUE(u.pushHistory);
    EXPECT_FALSE(z.drawing());
    EXPECT_EQ(differing(capture, filled(60, 40, kBack)), 5);
}

TEST(ZoomView, EraserSquareIsTwicePenWidthAndRecordedOnRelease)
{
    const QImage original = test::pattern(80, 80);
    QImage capture = filled(80, 80, kBack);
    ZoomSession z;
    z.show(capture, QRect(20, 20, 40, 40));
    const ZoomTools erase = tools(EditorTool::Erase, 3);
    z.press(false, {10, 10}, erase);
    const ZoomUpdate u = z.move({10, 10}, erase, capture, original);
    EXPECT_TRUE(u.published);
    EXPECT_EQ(u.cursor, ViewCursor::Erase);
    // Side 2 x 3 = 6 from (10 - 3, 10 - 3) of the area, taken from the
    // original at the same place of the picture.
    EXPECT_EQ(differing(capture, filled(80, 80, kBack)), 36);
    EXPECT_EQ(test::at(capture, 27, 27), test::patternAt(27, 27));
    EXPECT_EQ(test::at(capture, 32, 32), test::patternAt(32, 32));
    EXPECT_EQ(test::at(capture, 33, 33), kBack);
    EXPECT_TRUE(z.release({10, 10}, erase, capture).pushHistory);
}

TEST(ZoomView, RightButtonRestoresFromTheSourceCopy)
{
    QImage capture = test::pattern(60, 60);
    ZoomSession z;
    z.show(capture, QRect(0, 0, 30, 30));
    // Paint over two pixels, then restore one of them.
    const ZoomTools pencil = tools(EditorTool::Pencil);
    z.press(false, {3, 3}, pencil);
    z.move({4, 3}, pencil, capture, capture);
    z.release({4, 3}, pencil, capture);
    ASSERT_EQ(test::at(capture, 3, 3), kInk);

    z.press(true, {3, 3}, pencil);
    z.move({3, 3}, pencil, capture, capture);
    const ZoomUpdate u = z.release({3, 3}, pencil, capture);
    EXPECT_TRUE(u.pushHistory);
    EXPECT_EQ(test::at(capture, 3, 3), test::patternAt(3, 3));
    EXPECT_EQ(test::at(capture, 4, 3), kInk);

    // With another tool the restore is published as it goes and recorded
    // once, on release.
    const ZoomTools select = tools(EditorTool::Select);
    z.press(true, {4, 3}, select);
    const ZoomUpdate moved = z.move({4, 3}, select, capture, capture);
    EXPECT_TRUE(moved.published);
    EXPECT_FALSE(moved.pushHistory);
    EXPECT_TRUE(z.release({4, 3}, select, capture).pushHistory);
    EXPECT_EQ(test::at(capture, 4, 3), test::patternAt(4, 3));
}

TEST(ZoomView, EyeDropperPicksTheShownColour)
{
    QImage capture = test::pattern(40, 40);
    ZoomSession z;
    z.show(capture, QRect(10, 10, 10, 10));
    z.setScaleIndex(1);
    const ZoomTools dropper = tools(EditorTool::Pencil, 1, true);
    z.press(false, {5, 5}, dropper);
    EXPECT_FALSE(z.drawing());
    ZoomUpdate u = z.move({5, 5}, dropper, capture, capture);
    EXPECT_EQ(u.cursor, ViewCursor::EyeDropper);
    EXPECT_EQ(u.swatch, test::patternAt(12, 12));
    u = z.release({5, 5}, dropper, capture);
    EXPECT_EQ(u.penColour, test::patternAt(12, 12));
    EXPECT_FALSE(u.pushHistory);
    EXPECT_EQ(capture, test::pattern(40, 40));
}

TEST(ZoomView, RefreshFollowsASmallerSelectionOnly)
{
    const QImage capture = test::pattern(100, 80);
    ZoomSession z;
    z.show(capture, QRect(10, 10, 20, 20));
    z.refresh(capture, QRect(0, 0, 100, 80), QSize(100, 80));
    EXPECT_EQ(z.area(), QRect(10, 10, 20, 20));
    z.refresh(capture, QRect(5, 6, 30, 40), QSize(100, 80));
    EXPECT_EQ(z.area(), QRect(5, 6, 30, 40));
    EXPECT_EQ(test::at(z.source(), 0, 0), test::patternAt(5, 6));
}

TEST(ZoomView, APartIsDrawnAsTheSamePartOfTheWhole)
{
    // The window paints only what is exposed; each part must line up with
    // the whole picture, grid lines included.
    ZoomSession z;
    z.show(test::pattern(40, 40), QRect(3, 4, 9, 7));
    z.setScaleIndex(3); // 400%: the box is 36 x 28
    z.toggleGrid();
    const QImage whole = z.render();
    const QRect parts[] = {
        QRect(0, 0, 36, 28),   QRect(3, 3, 1, 1),   QRect(4, 4, 8, 8),
        QRect(2, 5, 13, 9),    QRect(35, 27, 1, 1), QRect(30, 20, 20, 20), // cut at the box's edge
        QRect(-5, -5, 10, 10),
    };
    for (const QRect &part : parts) {
        const QRect inside = part.intersected(QRect(0, 0, 36, 28));
        EXPECT_EQ(z.render(part), whole.copy(inside))
            << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
    }
    EXPECT_TRUE(z.render(QRect(40, 0, 5, 5)).isNull());
}

TEST(ZoomView, PublishingWritesOnlyWhatWasDrawnInTheWindow)
{
    // The capture gains pixels in the area after the window took its copy
    // (an outline, a change not yet taken again); drawing in the window
    // elsewhere leaves them, each tool writing only its own pixels.
    struct Case {
        const char *name;
        ZoomTools tools;
        bool right;
        int changed; // pixels the step itself changes
    } cases[] = {
        {"pencil", tools(EditorTool::Pencil), false, 1},
        {"eraser", tools(EditorTool::Erase, 2), false, 16},
        {"restore", tools(EditorTool::Select), true, 0},
    };
    for (const Case &c : cases) {
        const QImage original = test::pattern(60, 60);
        QImage capture = filled(60, 60, kBack);
        ZoomSession z;
        z.show(capture, QRect(10, 10, 40, 40));
        capture.setPixel(40, 40, kInk);
        QImage expected = capture.copy();
        z.press(c.right, {20, 20}, c.tools);
        z.move({20, 20}, c.tools, capture, original);
        z.release({20, 20}, c.tools, capture);
        EXPECT_EQ(test::at(capture, 40, 40), kInk) << c.name;
        EXPECT_EQ(differing(capture, expected), c.changed) << c.name;
    }
}
