#include "PatternImage.h"

#include "editor/CaptureViewLogic.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace orvex;

namespace {

using test::pattern;

struct View {
    CaptureViewState state;
    QImage capture = pattern(320, 200);
    const QImage original = capture.copy();
    ToolContext ctx;
    OutlinePen pen{0xFF000000u, 1}; // black inverts, so outlines are visible

    View() { beginDesktopView(state, capture.size()); }
    ViewUpdate down(QPoint p) { return viewMouseDown(state, capture, p, ctx, pen); }
    ViewUpdate move(QPoint p) { return viewMouseMove(state, capture, p, ctx, pen); }
    ViewUpdate up(QPoint p) { return viewMouseUp(state, p, ctx); }
    ViewUpdate drag(QPoint from, QPoint to)
    {
        down(from);
        move(to);
        return up(to);
    }
    // The second half of a double click as the widget reports it: the
    // double-click event in place of the second press, then the release.
    ViewUpdate dblclick(QPoint p)
    {
        viewDoubleClickPress(state, capture, p, ctx, pen);
        return up(p);
    }
    const Selection &sel() const { return state.selection; }
};

} // namespace

TEST(RubberBand, ReleaseRuleDecidesBetweenPartAndWholePicture)
{
    struct Case {
        QPoint press, release;
        bool part;
        int left, top, right, bottom; // expected Selection
    };
    const Case cases[] = {
        // A click is a 0-area rectangle: the whole picture.
        {{50, 40}, {50, 40}, false, 0, 0, 320, 200},
        // |dx| = |dy| = 2 would be 1 x 1: not a part.
        {{50, 40}, {52, 42}, false, 0, 0, 320, 200},
        {{50, 40}, {48, 38}, false, 0, 0, 320, 200},
        // 3 x 2 gives a 2 x 1 part, in either direction.
        {{50, 40}, {53, 42}, true, 51, 41, 53, 42},
        {{53, 42}, {50, 40}, true, 51, 41, 53, 42},
        // A straight line has no area.
        {{50, 40}, {50, 90}, false, 0, 0, 320, 200},
        {{10, 20}, {110, 70}, true, 11, 21, 110, 70},
    };
    for (const Case &c : cases) {
        View v;
        const ViewUpdate u = v.drag(c.press, c.release);
        SCOPED_TRACE(testing::Message() << "press " << c.press.x() << "," << c.press.y() << " release " << c.release.x()
                                        << "," << c.release.y());
        EXPECT_EQ(v.sel().PartSelected, c.part);
        EXPECT_EQ(v.sel().Left, c.left);
        EXPECT_EQ(v.sel().Top, c.top);
        EXPECT_EQ(v.sel().Right, c.right);
        EXPECT_EQ(v.sel().Bottom, c.bottom);
        ASSERT_TRUE(u.clearButton.has_value());
        EXPECT_EQ(*u.clearButton, c.part);
        EXPECT_EQ(*u.editorKeyPreview, c.part);
        EXPECT_EQ(u.cursor, ViewCursor::Default);
    }
}

TEST(RubberBand, ClickWithoutMovementLeavesStatusEmpty)
{
    View v;
    const ViewUpdate d = v.down({30, 30});
    ASSERT_TRUE(d.status.has_value());
    EXPECT_TRUE(d.status->text.isEmpty());
    const ViewUpdate u = v.up({30, 30});
    EXPECT_FALSE(u.status.has_value());
    EXPECT_FALSE(v.sel().PartSelected);
}

TEST(RubberBand, MoveSetsFrameAndStatusText)
{
    View v;
    v.down({100, 50});
    ViewUpdate m = v.move({90, 80});
    EXPECT_TRUE(m.frameChanged);
    EXPECT_EQ(v.state.Shape1.bounds, (FrameRect{90, 50, 11, 31}));
    ASSERT_TRUE(m.status.has_value());
    EXPECT_EQ(m.status->text, QStringLiteral("9 x 29"));
    EXPECT_TRUE(m.status->centred);
    EXPECT_TRUE(m.refreshMagnifier);
    EXPECT_TRUE(m.activateEditor);
    EXPECT_EQ(m.cursor, ViewCursor::Cross);

    // W * H below 2 shows the whole picture's size.
    m = v.move({102, 52});
    EXPECT_EQ(m.status->text, QStringLiteral("320 x 200"));

    // The frame interior is exactly what the release selects.
    m = v.move({140, 90});
    v.up({140, 90});
    Selection fromFrame;
    setSelectionFromFrame(fromFrame, v.state.Shape1.bounds);
    EXPECT_EQ(fromFrame.rect(), v.sel().rect());
}

TEST(RubberBand, MagnifierGatesAndArmedPictureSilence)
{
    View v;
    v.ctx.zoomOffMoving = true;
    v.down({10, 10});
    EXPECT_FALSE(v.move({40, 40}).refreshMagnifier);
    v.up({40, 40});

    // The picture tool with nothing armed selects, showing the size.
    View p;
    p.ctx.tool = EditorTool::Picture;
    p.down({10, 10});
    ViewUpdate m = p.move({20, 30});
    ASSERT_TRUE(m.status.has_value());
    EXPECT_EQ(m.status->text, QStringLiteral("9 x 19"));
    ViewUpdate u = p.up({20, 30});
    EXPECT_TRUE(p.sel().PartSelected);
    EXPECT_FALSE(*u.clearButton); // not with the picture tool

    // With a file picture armed the release places the picture.
    View a;
    a.ctx.tool = EditorTool::Picture;
    a.ctx.filePictureArmed = true;
    a.down({10, 10});
    m = a.move({20, 30});
    EXPECT_FALSE(m.status.has_value());
    EXPECT_EQ(m.cursor, ViewCursor::Stamp);
    EXPECT_TRUE(a.up({20, 30}).toolRelease);
}

TEST(RubberBand, DrawingToolsOwnTheRelease)
{
    for (EditorTool t : {EditorTool::Pencil, EditorTool::Figure, EditorTool::Erase, EditorTool::Text}) {
        View v;
        v.ctx.tool = t;
        v.down({10, 10});
        EXPECT_TRUE(v.state.DrawingDrag);
        EXPECT_TRUE(v.move({50, 50}).toolMove);
        const Selection before = v.sel();
        EXPECT_TRUE(v.up({50, 50}).toolRelease);
        EXPECT_EQ(v.sel().rect(), before.rect());
    }
}

TEST(StampPick, AltDragSelectsAndTakesTheStamp)
{
    View v;
    v.ctx.tool = EditorTool::Stamp;
    v.ctx.altHeld = true;
    v.state.Shape1.shape = FrameShape::Ellipse;
    ViewUpdate d = v.down({10, 10});
    EXPECT_EQ(d.cursor, ViewCursor::Goodies);
    EXPECT_EQ(v.state.Shape1.shape, FrameShape::Rectangle);
    EXPECT_EQ(v.state.StampPickSavedShape, FrameShape::Ellipse);
    EXPECT_TRUE(v.move({30, 40}).frameChanged);
    ViewUpdate u = v.up({30, 40});
    EXPECT_TRUE(u.takeStamp);
    EXPECT_FALSE(*u.clearButton);
    EXPECT_EQ(v.sel().rect(), QRect(11, 11, 19, 29));
    EXPECT_FALSE(v.state.StampPick);

    // Without Alt the release stamps.
    View s;
    s.ctx.tool = EditorTool::Stamp;
    s.down({10, 10});
    EXPECT_TRUE(s.up({10, 10}).toolRelease);
}

namespace {

// Clicks the given vertices (moving the pointer to each first, as a user
// does); the last one is the double click that closes the polygon.
void buildPolygon(View &v, const QVector<QPoint> &clicks)
{
    chooseSelectionShape(v.state, SelectionShape::Polygon);
    v.ctx.polygonButtonDown = true;
    for (int i = 0; i + 1 < clicks.size(); ++i) {
        v.move(clicks[i]);
        v.down(clicks[i]);
        v.up(clicks[i]);
        v.move(clicks[i] + QPoint(3, 1)); // rubber line towards the next vertex
    }
    v.move(clicks.back());
    v.down(clicks.back());
    v.up(clicks.back());
    v.dblclick(clicks.back());
}

} // namespace

TEST(Polygon, ClickCountDecidesBetweenPartAndWholePicture)
{
    struct Case {
        QVector<QPoint> clicks; // single clicks, the last one double-clicked
        int count;              // points including the closing one
        bool part;
    };
    // Each click adds a vertex; the double-click event that ends the last
    // click adds none, so the count is the number of clicks plus the closing
    // point and three clicks are the fewest that make a part.
    const Case cases[] = {
        {{{40, 40}}, 2, false},                     // a lone double click
        {{{40, 40}, {90, 40}}, 3, false},           // two clicks: no area, the whole picture
        {{{40, 40}, {90, 40}, {60, 100}}, 4, true}, // a triangle
        {{{40, 40}, {90, 40}, {90, 100}, {40, 100}}, 5, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clicks.size());
        View v;
        buildPolygon(v, c.clicks);
        EXPECT_EQ(v.sel().pointCount(), c.count);
        EXPECT_TRUE(v.sel().PolygonClosed);
        EXPECT_FALSE(v.state.PolygonBuilding);
        EXPECT_EQ(v.sel().PartSelected, c.part);
        if (c.part) {
            int l = 1000, t = 1000, r = -1, b = -1;
            for (QPoint p : c.clicks) {
                l = std::min(l, p.x());
                t = std::min(t, p.y());
                r = std::max(r, p.x());
                b = std::max(b, p.y());
            }
            EXPECT_EQ(v.sel().rect(), QRect(l, t, r - l, b - t));
        } else {
            EXPECT_EQ(v.sel().rect(), QRect(0, 0, 320, 200));
        }
        EXPECT_TRUE(v.state.ErasePending);
        // The outline is drawn into the picture and goes again without a trace.
        if (c.clicks.size() > 1) {
            EXPECT_NE(v.capture, v.original);
        }
        EraseSelectionOutline(v.state, v.capture, v.pen, false);
        EXPECT_EQ(v.capture, v.original);
        EXPECT_EQ(v.sel().pointCount(), 0);
    }
}

TEST(Polygon, DirectDoubleClickAfterOneVertexGivesCountTwo)
{
    View v;
    chooseSelectionShape(v.state, SelectionShape::Polygon);
    v.down({40, 40});
    viewDoubleClick(v.state, v.capture, v.pen);
    v.up({40, 40});
    EXPECT_EQ(v.sel().pointCount(), 2);
    EXPECT_FALSE(v.sel().PartSelected);
    EXPECT_EQ(v.capture, v.original);
}

TEST(Polygon, ClosingStatusOffsetsAndTheNextPressErases)
{
    View v;
    buildPolygon(v, {{40, 50}, {140, 50}, {90, 150}});
    ASSERT_EQ(v.sel().pointCount(), 4);
    EXPECT_EQ(v.sel().PolygonOffsets, (QVector<QPoint>{{0, 0}, {100, 0}, {50, 100}, {0, 0}}));
    EXPECT_EQ(v.sel().PolygonWidth, 100);
    EXPECT_EQ(v.sel().PolygonHeight, 100);

    // The next press with the Select tool removes the outline and, with
    // BPolygon down, starts a new polygon at the press point.
    ViewUpdate d = v.down({10, 10});
    EXPECT_TRUE(d.repaint);
    EXPECT_FALSE(*d.clearButton);
    EXPECT_TRUE(v.state.PolygonBuilding);
    EXPECT_EQ(v.sel().PolygonPoints, QVector<QPoint>{QPoint(10, 10)});
    EXPECT_EQ(v.capture, v.original);
}

TEST(Polygon, UnfinishedOutlineIsErasedCompletely)
{
    // Switching tools in the middle of a polygon: the vertices' segments and
    // the live rubber line all go.
    View v;
    chooseSelectionShape(v.state, SelectionShape::Polygon);
    v.ctx.polygonButtonDown = true;
    v.down({20, 20}); // no move before this press: the segment is still drawn
    v.up({20, 20});
    v.down({80, 30});
    v.up({80, 30});
    v.move({100, 90});
    v.move({120, 60});
    EXPECT_NE(v.capture, v.original);
    endPolygonBuilding(v.state);
    EXPECT_TRUE(EraseSelectionOutline(v.state, v.capture, v.pen, false));
    EXPECT_EQ(v.capture, v.original);
    EXPECT_FALSE(v.state.PolygonBuilding);
}

TEST(Polygon, PressAwayFromTheLastMoveStillErasesCleanly)
{
    // The press of a vertex may be reported at another place than the last
    // move; the outline then still runs through the vertices and erases.
    View v;
    chooseSelectionShape(v.state, SelectionShape::Polygon);
    v.down({20, 20});
    v.up({20, 20});
    v.move({60, 90});
    v.down({80, 30});
    v.up({80, 30});
    v.move({30, 70});
    v.down({30, 70});
    v.up({30, 70});
    v.dblclick({30, 70});
    ASSERT_EQ(v.sel().PolygonPoints.size(), 4);
    QImage expected = v.original.copy();
    for (const QLine &l : {QLine(20, 20, 80, 30), QLine(80, 30, 30, 70), QLine(30, 70, 20, 20)})
        drawNotXorLine(expected, l.p1(), l.p2(), v.pen);
    EXPECT_EQ(v.capture, expected);
    EraseSelectionOutline(v.state, v.capture, v.pen, false);
    EXPECT_EQ(v.capture, v.original);
}

TEST(Polygon, RubberLineFollowsThePointer)
{
    View v;
    chooseSelectionShape(v.state, SelectionShape::Polygon);
    v.down({20, 20});
    v.up({20, 20});
    ViewUpdate m = v.move({60, 20});
    EXPECT_TRUE(m.repaint);
    const QImage withFirst = v.capture.copy();
    // Pixels on the line are inverted (black pen), the end point is not.
    const quint32 p = reinterpret_cast<const quint32 *>(v.capture.constScanLine(20))[40];
    const quint32 o = reinterpret_cast<const quint32 *>(v.original.constScanLine(20))[40];
    EXPECT_EQ(p & 0xFFFFFF, ~o & 0xFFFFFF);
    EXPECT_EQ(reinterpret_cast<const quint32 *>(v.capture.constScanLine(20))[60],
              reinterpret_cast<const quint32 *>(v.original.constScanLine(20))[60]);
    v.move({20, 70});
    // The previous line is gone: only the new vertical one is left.
    EXPECT_EQ(reinterpret_cast<const quint32 *>(v.capture.constScanLine(20))[40], o);
    EXPECT_NE(v.capture, withFirst);
}

TEST(SelectionShapeButtons, ShapesSetTheFrameAndPending)
{
    View v;
    v.state.ErasePending = false;
    chooseSelectionShape(v.state, SelectionShape::Ellipse);
    EXPECT_EQ(v.state.Shape1.shape, FrameShape::Ellipse);
    EXPECT_TRUE(v.state.ErasePending);
    chooseSelectionShape(v.state, SelectionShape::Polygon);
    EXPECT_EQ(v.state.Shape1.shape, FrameShape::Nothing);
    EXPECT_EQ(v.state.Shape1.bounds.width, 0);
    EXPECT_TRUE(v.state.PolygonBuilding);
    chooseSelectionShape(v.state, SelectionShape::RoundRect);
    EXPECT_FALSE(v.state.PolygonBuilding);
    EXPECT_EQ(v.state.Shape1.shape, FrameShape::RoundRect);
}

TEST(SelectionShapeButtons, RestoreAllBringsBackTheOriginal)
{
    View v;
    buildPolygon(v, {{40, 50}, {140, 50}, {90, 150}});
    // Something drawn by a tool.
    v.capture.setPixel(5, 5, 0xFF123456u);
    const ViewUpdate u = restoreAll(v.state, v.capture, v.original, v.pen, true);
    EXPECT_TRUE(u.repaint);
    EXPECT_EQ(v.capture, v.original);
    EXPECT_EQ(v.sel().pointCount(), 0);
    EXPECT_TRUE(v.state.PolygonBuilding); // BPolygon is still down
}

TEST(FrameDrag, StopsAtTheWindowEdges)
{
    View v;
    v.state.Shape1.bounds = FrameRect{5, 5, 100, 50};
    EXPECT_EQ(frameMouseDown(v.state, {10, 10}).cursor, ViewCursor::Move);

    // A step past the left edge is refused, one onto it is taken.
    frameMouseMove(v.state, {4, 10}, {9, 15}, v.ctx);
    EXPECT_EQ(v.state.Shape1.bounds.left, 5);
    frameMouseMove(v.state, {5, 7}, {10, 12}, v.ctx);
    EXPECT_EQ(v.state.Shape1.bounds.left, 0);
    EXPECT_EQ(v.state.Shape1.bounds.top, 2);

    // Right and bottom: the frame may touch the window's inner edge.
    v.state.Shape1.bounds = FrameRect{215, 145, 100, 50};
    frameMouseMove(v.state, {15, 15}, {}, v.ctx);
    EXPECT_EQ(v.state.Shape1.bounds.left, 220);
    EXPECT_EQ(v.state.Shape1.bounds.top, 150);
    frameMouseMove(v.state, {11, 11}, {}, v.ctx);
    EXPECT_EQ(v.state.Shape1.bounds.left, 220);
    EXPECT_EQ(v.state.Shape1.bounds.top, 150);

    const ViewUpdate u = frameMouseUp(v.state);
    EXPECT_EQ(v.sel().rect(), QRect(221, 151, 98, 48));
    EXPECT_TRUE(*u.clearButton);
    EXPECT_TRUE(u.activateEditor);
    EXPECT_FALSE(v.state.ControlDrag);
}

TEST(FrameDrag, HoverCursorDependsOnFrameSize)
{
    View v;
    v.state.Shape1.bounds = FrameRect{5, 5, 1, 1};
    EXPECT_EQ(frameMouseMove(v.state, {0, 0}, {5, 5}, v.ctx).cursor, ViewCursor::Default);
    v.state.Shape1.bounds = FrameRect{5, 5, 10, 10};
    EXPECT_EQ(frameMouseMove(v.state, {0, 0}, {5, 5}, v.ctx).cursor, ViewCursor::Move);
}

TEST(ToolCursor, OnePerTool)
{
    ToolContext c;
    const std::pair<EditorTool, ViewCursor> table[] = {
        {EditorTool::Select, ViewCursor::Cross},  {EditorTool::Picture, ViewCursor::Default},
        {EditorTool::Erase, ViewCursor::Erase},   {EditorTool::Text, ViewCursor::IBeam},
        {EditorTool::Stamp, ViewCursor::Stamp},   {EditorTool::Goodies, ViewCursor::Goodies},
        {EditorTool::Figure, ViewCursor::Figure}, {EditorTool::Pencil, ViewCursor::Pencil},
    };
    for (auto [tool, cursor] : table) {
        c.tool = tool;
        EXPECT_EQ(toolCursor(c), cursor);
    }
}

TEST(ResetSelection, WholePictureAndCollapsedFrame)
{
    View v;
    v.drag({10, 10}, {100, 100});
    ASSERT_TRUE(v.sel().PartSelected);
    const ViewUpdate u = resetSelection(v.state);
    EXPECT_FALSE(v.sel().PartSelected);
    EXPECT_EQ(v.sel().rect(), QRect(0, 0, 320, 200));
    EXPECT_EQ(v.state.Shape1.bounds.width, 0);
    EXPECT_TRUE(u.frameChanged);
}

TEST(EndCaptureView, ErasesThePolygonAndResetsTheFrame)
{
    View v;
    buildPolygon(v, {{40, 50}, {140, 50}, {90, 150}});
    ASSERT_NE(v.capture, v.original);
    const ViewUpdate u = endCaptureView(v.state, v.capture, v.pen, true);
    EXPECT_TRUE(u.repaint);
    EXPECT_EQ(v.capture, v.original);
    EXPECT_FALSE(v.state.PolygonBuilding);
    EXPECT_EQ(v.sel().Shape, SelectionShape::Rectangle);
    EXPECT_EQ(v.state.Shape1.shape, FrameShape::Rectangle);
    EXPECT_EQ(v.state.Shape1.bounds, FrameRect{});
}

TEST(Polygon, DoubleClickEventIsAPressOnlyWhenItClosesNothing)
{
    // With the Select tool and a rectangle shape the double-click event is a
    // press: the release that follows selects from its point.
    View v;
    v.drag({10, 10}, {60, 50});
    ASSERT_TRUE(v.sel().PartSelected);
    v.dblclick({100, 100});
    EXPECT_EQ(v.state.PressPoint, QPoint(100, 100));
    EXPECT_FALSE(v.sel().PartSelected);

    // A closed polygon, then a double click elsewhere: the event is the press
    // that erases the outline and starts the next polygon with its point.
    View p;
    buildPolygon(p, {{40, 50}, {140, 50}, {90, 150}});
    ASSERT_EQ(p.sel().pointCount(), 4);
    p.down({10, 10});
    p.up({10, 10});
    EXPECT_EQ(p.capture, p.original);
    p.dblclick({10, 10});
    EXPECT_EQ(p.sel().PolygonPoints, (QVector<QPoint>{{10, 10}, {10, 10}}));
    EXPECT_EQ(p.capture, p.original);
}
