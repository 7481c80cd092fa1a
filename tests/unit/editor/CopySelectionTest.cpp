#include "PatternImage.h"
#include "editor/CaptureViewLogic.h"
#include "document/CopySelection.h"
#include "document/Regions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvex;

namespace {

constexpr quint32 kFill = 0xFFFFFFFFu;

using test::at;
using test::pattern;
using test::patternAt;

Selection rectSelection(SelectionShape shape, int l, int t, int r, int b)
{
    Selection s;
    s.Shape = shape;
    s.setRect(l, t, r, b);
    s.PartSelected = true;
    return s;
}

// Checks that `img` (a copy of the selection at (left, top)) holds the
// picture at the listed pixels and the fill at the others.
void expectPixels(const QImage &img, int left, int top, const QVector<QPoint> &in, const QVector<QPoint> &out)
{
    for (QPoint p : in)
        EXPECT_EQ(at(img, p.x(), p.y()), patternAt(left + p.x(), top + p.y())) << "inside " << p.x() << "," << p.y();
    for (QPoint p : out)
        EXPECT_EQ(at(img, p.x(), p.y()), kFill) << "outside " << p.x() << "," << p.y();
}

// The four mirror images of top-left corner points in a w x h box.
QVector<QPoint> mirrored4(const QVector<QPoint> &pts, int w, int h)
{
    QVector<QPoint> out;
    for (QPoint p : pts) {
        out << p << QPoint(w - 1 - p.x(), p.y()) << QPoint(p.x(), h - 1 - p.y())
            << QPoint(w - 1 - p.x(), h - 1 - p.y());
    }
    return out;
}

} // namespace

TEST(CopySelection, RectangleCopiesTheRectangle)
{
    const QImage cap = pattern(300, 200);
    const QImage out = copySelection(cap, rectSelection(SelectionShape::None, 10, 20, 110, 70), OutlinePen{});
    ASSERT_EQ(out.size(), QSize(100, 50));
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    EXPECT_EQ(out, cap.copy(10, 20, 100, 50));
    EXPECT_TRUE(copySelection(cap, rectSelection(SelectionShape::Rectangle, 10, 20, 10, 70), OutlinePen{}).isNull());
}

TEST(CopySelection, RoundRect100x50UsesCorner10)
{
    // Corner = min(100 / 5, 50 / 5) = 10: quarter circles of 10 x 10 pixels
    // whose extreme pixel centres are 4.5 from the arc's centre.
    const QImage cap = pattern(300, 200);
    QImage out;
    CopySelection(cap, rectSelection(SelectionShape::RoundRect, 10, 20, 110, 70), OutlinePen{}, out);
    ASSERT_EQ(out.size(), QSize(100, 50));
    // Near the top-left corner: the arc's nearest pixel on each row and
    // column, worked out from the circle (x - 4.5)^2 + (y - 4.5)^2 = 4.5^2.
    const QVector<QPoint> inCorner = {{3, 0}, {4, 0}, {2, 1}, {1, 2}, {0, 3}, {0, 4}, {2, 2}, {5, 5}};
    const QVector<QPoint> outCorner = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
    // Straight edges are complete between the corners.
    const QVector<QPoint> edges = {{5, 0}, {50, 0}, {94, 0}, {0, 5}, {0, 25}, {0, 44}, {99, 25}, {50, 49}, {5, 49}};
    expectPixels(out, 10, 20, mirrored4(inCorner, 100, 50) + edges, mirrored4(outCorner, 100, 50));
    // Same area as the region built directly, with the platform's "+ 1".
    const RegionSpans r = roundRectRegion(0, 0, 101, 51, 10, 10);
    EXPECT_EQ(r.boundingRect(), QRect(0, 0, 100, 50));
    qint64 copied = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            copied += at(out, x, y) != kFill;
    EXPECT_EQ(copied, r.area());
    EXPECT_EQ(copied, 100 * 50 - 4 * 6); // six pixels cut off at each corner
}

TEST(CopySelection, EllipseTouchesEverySideAndCutsTheCorners)
{
    const QImage cap = pattern(300, 200);
    const QImage out = copySelection(cap, rectSelection(SelectionShape::Ellipse, 10, 20, 110, 70), OutlinePen{});
    ASSERT_EQ(out.size(), QSize(100, 50));
    // Ellipse through the extreme pixel centres: centre (49.5, 24.5), semi-axes 49.5 and 24.5.
    const QVector<QPoint> in = {{49, 0},  {50, 0},  {45, 0}, {54, 0}, {0, 24}, {0, 25},  {0, 23},
                                {99, 24}, {50, 49}, {16, 8}, {5, 15}, {83, 8}, {16, 41}, {49, 24}};
    const QVector<QPoint> out_ = {{0, 0},  {99, 0},  {0, 49}, {99, 49}, {35, 0}, {64, 0},
                                  {0, 15}, {99, 15}, {10, 4}, {89, 45}, {35, 49}};
    expectPixels(out, 10, 20, in, out_);
}

TEST(CopySelection, PolygonClipsToTheShapeAndDropsTheOutline)
{
    QImage cap = pattern(300, 200);
    const QImage original = cap.copy();
    CaptureViewState state;
    beginDesktopView(state, cap.size());
    ToolContext ctx;
    const OutlinePen pen{0xFF000000u, 1};
    chooseSelectionShape(state, SelectionShape::Polygon);
    // A right triangle with its right angle at (10, 10).
    for (QPoint p : {QPoint(10, 10), QPoint(110, 10), QPoint(10, 60)}) {
        viewMouseMove(state, cap, p, ctx, pen);
        viewMouseDown(state, cap, p, ctx, pen);
        viewMouseUp(state, p, ctx);
    }
    viewMouseDown(state, cap, {10, 60}, ctx, pen);
    viewDoubleClick(state, cap, pen);
    viewMouseUp(state, {10, 60}, ctx);
    ASSERT_TRUE(state.selection.PartSelected);
    ASSERT_NE(cap, original); // the outline is in the picture

    const QImage out = copySelection(cap, state.selection, pen);
    ASSERT_EQ(out.size(), QSize(100, 50));
    // Row y holds x = 0 .. 99 - 2y: the hypotenuse x = 100 - 2y is the right
    // edge and stays out.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool inside = x < 100 - 2 * y;
            ASSERT_EQ(at(out, x, y), inside ? patternAt(10 + x, 10 + y) : kFill) << x << "," << y;
        }
    }
    // The outline is still drawn in the capture itself.
    EXPECT_NE(cap, original);
}

TEST(CopySelection, SquarePolygonEqualsTheRectangle)
{
    QImage cap = pattern(300, 200);
    CaptureViewState state;
    beginDesktopView(state, cap.size());
    ToolContext ctx;
    const OutlinePen pen{0xFF0000FFu, 1};
    chooseSelectionShape(state, SelectionShape::Polygon);
    for (QPoint p : {QPoint(20, 30), QPoint(120, 30), QPoint(120, 80), QPoint(20, 80)}) {
        viewMouseDown(state, cap, p, ctx, pen);
        viewMouseUp(state, p, ctx);
    }
    viewMouseDown(state, cap, {20, 80}, ctx, pen);
    viewDoubleClick(state, cap, pen);
    viewMouseUp(state, {20, 80}, ctx);
    const QImage out = copySelection(cap, state.selection, pen);
    EXPECT_EQ(out, pattern(300, 200).copy(20, 30, 100, 50));
}

TEST(CopySelection, FailedPolygonCopiesTheWholePicture)
{
    // Two vertices and a double click that arrives without its own press
    // (count 3): the Selection is the whole picture.
    QImage cap = pattern(120, 80);
    CaptureViewState state;
    beginDesktopView(state, cap.size());
    ToolContext ctx;
    const OutlinePen pen{0xFF000000u, 1};
    chooseSelectionShape(state, SelectionShape::Polygon);
    viewMouseDown(state, cap, {10, 10}, ctx, pen);
    viewMouseUp(state, {10, 10}, ctx);
    viewMouseMove(state, cap, {50, 40}, ctx, pen);
    viewMouseDown(state, cap, {50, 40}, ctx, pen);
    viewMouseUp(state, {50, 40}, ctx);
    viewDoubleClick(state, cap, pen);
    viewMouseUp(state, {50, 40}, ctx);
    ASSERT_EQ(state.selection.pointCount(), 3);
    ASSERT_FALSE(state.selection.PartSelected);
    ASSERT_NE(cap, pattern(120, 80)); // the segment between the vertices is drawn
    // "Save All" delivers the whole picture, without the outline.
    EXPECT_EQ(copySelection(cap, state.selection, pen), pattern(120, 80));
}

TEST(CopySelection, SelectionBeyondThePictureKeepsTheFill)
{
    const QImage cap = pattern(50, 40);
    const QImage out = copySelection(cap, rectSelection(SelectionShape::Rectangle, 40, 30, 60, 50), OutlinePen{},
                                     0xFF010203u);
    ASSERT_EQ(out.size(), QSize(20, 20));
    EXPECT_EQ(at(out, 0, 0), patternAt(40, 30));
    EXPECT_EQ(at(out, 9, 9), patternAt(49, 39));
    EXPECT_EQ(at(out, 10, 0), 0xFF010203u);
    EXPECT_EQ(at(out, 0, 10), 0xFF010203u);
}

TEST(Regions, EllipseFollowsTheCurveWithinHalfAPixel)
{
    // Every pixel whose centre is clearly inside the ellipse through the
    // extreme pixel centres is in; every pixel clearly outside is out.
    const QSize sizes[] = {{100, 50}, {7, 7}, {8, 5}, {31, 64}, {2, 9}, {200, 3}, {64, 64}};
    for (QSize s : sizes) {
        const int w = s.width(), h = s.height();
        const RegionSpans r = ellipticRegion(0, 0, w + 1, h + 1);
        EXPECT_EQ(r.boundingRect(), QRect(0, 0, w, h)) << w << "x" << h;
        const double a = (w - 1) / 2.0, b = (h - 1) / 2.0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Distance from the curve, roughly, in pixels.
                const double nx = (x - a), ny = (y - b);
                const double grown = (nx * nx) / ((a + 0.5) * (a + 0.5)) + (ny * ny) / ((b + 0.5) * (b + 0.5));
                const double shrunk = a > 0.5 && b > 0.5
                                          ? (nx * nx) / ((a - 0.5) * (a - 0.5)) + (ny * ny) / ((b - 0.5) * (b - 0.5))
                                          : 2.0;
                if (shrunk < 1.0) {
                    ASSERT_TRUE(r.contains(x, y)) << w << "x" << h << " at " << x << "," << y;
                }
                if (grown > 1.05) {
                    ASSERT_FALSE(r.contains(x, y)) << w << "x" << h << " at " << x << "," << y;
                }
                // Mirror symmetry.
                ASSERT_EQ(r.contains(x, y), r.contains(w - 1 - x, h - 1 - y));
            }
        }
    }
}

TEST(Regions, PlatformEdgeRules)
{
    // A rectangle region covers its box; rounded and elliptic regions leave
    // out the right column and bottom row; tiny corners give the box.
    EXPECT_EQ(rectRegion(2, 3, 12, 8).boundingRect(), QRect(2, 3, 10, 5));
    EXPECT_EQ(roundRectRegion(2, 3, 12, 8, 1, 1).area(), 9 * 4);
    EXPECT_EQ(roundRectRegion(2, 3, 12, 8, 0, 0).boundingRect(), QRect(2, 3, 9, 4));
    // The polygon of a square's corners covers the same pixels as the square.
    const QVector<QPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(polygonRegion(square, 4).spans, rectRegion(0, 0, 10, 10).spans);
    // Slanted edges: a pixel is in when its top-left corner is on or right
    // of the left edge and strictly left of the right edge.
    const QVector<QPoint> right{{0, 0}, {10, 0}, {0, 4}}; // right edge x = 10 - 2.5 y
    EXPECT_EQ(polygonRegion(right, 3).spans, (QVector<Span>{{0, 0, 10}, {1, 0, 8}, {2, 0, 5}, {3, 0, 3}}));
    const QVector<QPoint> left{{10, 0}, {10, 4}, {0, 4}}; // left edge x = 10 - 2.5 y
    EXPECT_EQ(polygonRegion(left, 3).spans, (QVector<Span>{{1, 8, 10}, {2, 5, 10}, {3, 3, 10}}));
    // Even-odd: a pentagram's centre is a hole.
    const QVector<QPoint> star{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    const RegionSpans s = polygonRegion(star, 5);
    EXPECT_FALSE(s.contains(50, 45));
    EXPECT_TRUE(s.contains(50, 10));
    // Fewer than three points: nothing.
    EXPECT_TRUE(polygonRegion(square, 2).isEmpty());
    // QRegion conversion keeps the area.
    const RegionSpans e = ellipticRegion(0, 0, 41, 21);
    qint64 area = 0;
    for (const QRect &rc : e.toRegion())
        area += qint64(rc.width()) * rc.height();
    EXPECT_EQ(area, e.area());
}

TEST(NotXorPen, DrawingTwiceRestoresAndEndPointIsLeftOut)
{
    QImage img = pattern(40, 30);
    const QImage before = img.copy();
    for (int width : {1, 2, 3}) {
        const OutlinePen pen{0xFF000000u, width};
        drawNotXorLine(img, {3, 4}, {35, 22}, pen);
        EXPECT_NE(img, before);
        drawNotXorLine(img, {3, 4}, {35, 22}, pen);
        EXPECT_EQ(img, before) << width;
    }
    const OutlinePen black{0xFF000000u, 1};
    drawNotXorLine(img, {5, 5}, {10, 5}, black);
    EXPECT_EQ(at(img, 5, 5) & 0xFFFFFF, ~patternAt(5, 5) & 0xFFFFFF);
    EXPECT_EQ(at(img, 9, 5) & 0xFFFFFF, ~patternAt(9, 5) & 0xFFFFFF);
    EXPECT_EQ(at(img, 10, 5), patternAt(10, 5));
    EXPECT_EQ(at(img, 5, 5) >> 24, 0xFFu);
    // A white pen leaves the picture as it is; a zero-length line draws nothing.
    QImage w = before.copy();
    drawNotXorLine(w, {0, 0}, {39, 29}, OutlinePen{0xFFFFFFFFu, 1});
    drawNotXorLine(w, {7, 7}, {7, 7}, black);
    EXPECT_EQ(w, before);
    EXPECT_EQ(rgbFromColour(0x0000FF), 0xFFFF0000u); // settings red
}

// "Clear rectangle" restores the same shapes that a copy cuts out, in
// picture coordinates and inside the selection's own rectangle.
TEST(ClearArea, FollowsTheShapeInPictureCoordinates)
{
    const auto pixels = [](const RegionSpans &area) {
        int n = 0;
        for (const Span &s : area.spans)
            n += s.x1 - s.x0;
        return n;
    };
    const auto contains = [](const RegionSpans &area, int x, int y) {
        for (const Span &s : area.spans)
            if (s.y == y && x >= s.x0 && x < s.x1)
                return true;
        return false;
    };
    for (SelectionShape shape : {SelectionShape::Rectangle, SelectionShape::RoundRect, SelectionShape::Ellipse}) {
        const Selection sel = rectSelection(shape, 20, 30, 120, 80);
        const std::optional<RegionSpans> area = clearArea(sel);
        ASSERT_TRUE(area);
        EXPECT_TRUE(contains(*area, 70, 55)) << int(shape);
        EXPECT_FALSE(contains(*area, 120, 55)) << "the right edge is outside";
        EXPECT_FALSE(contains(*area, 70, 80)) << "the bottom edge is outside";
        // The copy of the same selection holds the picture exactly where the
        // clear restores it.
        const QImage copy = copySelection(pattern(200, 100), sel, OutlinePen{}, kFill);
        int copied = 0;
        for (int y = 0; y < copy.height(); ++y)
            for (int x = 0; x < copy.width(); ++x)
                if (at(copy, x, y) == patternAt(20 + x, 30 + y))
                    ++copied;
        EXPECT_EQ(pixels(*area), copied) << int(shape);
        EXPECT_EQ(shape == SelectionShape::Rectangle, copied == 100 * 50) << int(shape);
    }
    Selection none = rectSelection(SelectionShape::Polygon, 20, 30, 120, 80);
    EXPECT_FALSE(clearArea(none)) << "a polygon without points clears nothing";
}
