/*
 * Drives the capture view through its toolbox and checks the effects on the session: selection
 * shapes and their cut-outs, clearing, undo and redo, toolbox visibility and window hints, polygon
 * building, and the drawing tools. ViewFixture builds the view and toolbox on a host window
 * through ViewHarness. Pointer input reaches ScreenPaint either as raw events sent synchronously
 * or through QTest, and the results are read from session.CaptureImage, OriginalImage, the
 * selection, the History counts and the shell's counters. Most tests call showDesktop first. The
 * window-picture test instead sets the WindowView phase and calls beginWindowPicture itself.
 */
#include "widgets/ViewHarness.h"

#include "editor/tools/ArrowTool.h"
#include "editor/toolbox/FigurePanel.h"
#include "editor/toolbox/ShapePanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// The view glue on a plain host window with the toolbox, over a desktop
// picture as a capture leaves it.
struct ViewFixture : test::ViewHarness<> {
    ViewFixture()
    {
        // Frame colour and width are set before createView builds the view.
        settings.FrameColor = 0x0000FF;
        settings.FrameWidth = 1;
        createView(QSize(320, 220));
    }
    void showDesktop() { ViewHarness::showDesktop(QSize(320, 220)); }
    // Every event carries the left button, the release holds none.
    void send(QEvent::Type type, QPoint at)
    {
        // A release reports no held buttons, as Qt expects once the only pressed button is let go;
        // every other event holds the left button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // The global position is mapped from ScreenPaint, so handlers reading either coordinate
        // see the same point.
        QMouseEvent e(type, QPointF(at), QPointF(view->ScreenPaint->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        // sendEvent delivers at once, so the session can be checked right after each call with no
        // event loop running.
        QCoreApplication::sendEvent(view->ScreenPaint, &e);
    }
    void click(QPoint at)
    {
        // A move to the point comes first, as a real pointer would arrive there before pressing.
        send(QEvent::MouseMove, at);
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
    }
    // Clicks at each point; the last click is a double click in the order the
    // window system delivers it: press, release, double-click, release.
    void polygon(const QVector<QPoint> &points)
    {
        editor.pressShapeButton(SelectionShape::Polygon);
        for (QPoint p : points)
            click(p);
        // The last point is clicked once by the loop. The double click and its release then
        // follow, and the polygon test expects them not to add another point.
        send(QEvent::MouseButtonDblClick, points.back());
        send(QEvent::MouseButtonRelease, points.back());
    }
    // A press, moves with the left button held, and a release at the last
    // point, as the window system delivers them.
    void stroke(std::initializer_list<QPoint> points)
    {
        // The first point is both pressed and moved to, and the release comes at the last point,
        // which was also the last move.
        press(*points.begin());
        for (const QPoint p : points)
            move(p, Qt::LeftButton);
        release(*(points.end() - 1));
    }
};

} // namespace

TEST(CaptureViewController, ToolboxShowsThePictureSizeAndKeepsOffTheTaskbar)
{
    ViewFixture f;
    f.showDesktop();
    EXPECT_TRUE(f.editor.isVisible());
    EXPECT_EQ(f.editor.statusText(), QStringLiteral("320 x 220"));
    EXPECT_EQ(f.view->ScreenPaint->geometry(), QRect(0, 0, 320, 220));
    // Exactly one keep-off-the-taskbar request is made, and it names the toolbox's own window id.
    ASSERT_EQ(f.fake.windowHints->keptOffTaskbar.size(), 1);
    EXPECT_EQ(f.fake.windowHints->keptOffTaskbar.first(), quintptr(f.editor.winId()));
}

TEST(CaptureViewController, RubberBandSelectsAPartAndTheEllipseCutsIt)
{
    ViewFixture f;
    f.showDesktop();
    f.editor.pressShapeButton(SelectionShape::Ellipse);
    const int before = f.shell.changes;
    // The shell's change counter has to rise after the drag, showing that the selection reached
    // the command state.
    f.drag(QPoint(20, 30), QPoint(120, 80));
    const Selection &s = f.session.View.selection;
    EXPECT_TRUE(s.PartSelected);
    EXPECT_GT(f.shell.changes, before) << "the Save captions hear of the selection";
    // Dragging from (20, 30) to (120, 80) gives a selection from (21, 31) with size 99 x 49, one
    // pixel inside the press point and ending one pixel short of the release point.
    EXPECT_EQ(s.rect(), QRect(21, 31, 99, 49));
    const QImage part = f.view->CopySelection();
    ASSERT_EQ(part.size(), QSize(99, 49));
    // The centre comes from the picture, the corners keep the new bitmap's fill.
    EXPECT_EQ(test::at(part, 49, 24), test::patternAt(21 + 49, 31 + 24));
    EXPECT_EQ(part.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(part.pixel(98, 48), 0xFFFFFFFFu);

    // A click without movement selects the whole picture again.
    QTest::mouseClick(f.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(f.session.View.selection.PartSelected);
    EXPECT_EQ(f.session.View.selection.rect(), QRect(0, 0, 320, 220));
}

TEST(CaptureViewController, ClearRectangleRestoresOnlyTheSelectionsShape)
{
    ViewFixture f;
    f.showDesktop();
    // Black everywhere, so any pixel that Clear restores from the pattern shows up.
    f.session.CaptureImage.fill(Qt::black);
    f.editor.pressShapeButton(SelectionShape::Ellipse);
    f.drag(QPoint(20, 30), QPoint(120, 80));
    f.view->ButClearClick();
    const QImage &img = f.session.CaptureImage;
    EXPECT_EQ(test::at(img, 70, 55), test::patternAt(70, 55)) << "inside the ellipse";
    // (22, 32) lies inside the selection box but outside the ellipse, so it stays black.
    EXPECT_EQ(test::at(img, 22, 32), 0xFF000000u) << "the box's corner is outside the ellipse";
    EXPECT_EQ(test::at(img, 200, 150), 0xFF000000u) << "outside the selection";
    // Clear adds one entry to the history's first entry, and leaves the Clear button disabled
    // afterwards.
    EXPECT_EQ(f.session.History.undoCount(), 2);
    EXPECT_FALSE(f.editor.toolButtons()->ButClear->isEnabled());
}

TEST(CaptureViewController, ClearAllUndoAndRedoStepThroughTheHistory)
{
    ViewFixture f;
    f.showDesktop();
    const QImage before = f.session.CaptureImage.copy();
    f.session.CaptureImage.fill(Qt::black);
    // History now holds the first picture and the black one; ClearAll adds the third entry checked
    // below.
    f.session.History.PushHistory(f.session.CaptureImage);
    f.view->ButClearAllClick();
    EXPECT_EQ(f.session.CaptureImage, before);
    EXPECT_EQ(f.session.History.undoCount(), 3);
    f.view->ButUndoClick();
    // Undo goes back to the black picture and leaves one step to redo.
    EXPECT_EQ(f.session.CaptureImage.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(f.session.History.redoCount(), 1);
    f.view->ButRedoClick();
    EXPECT_EQ(f.session.CaptureImage, before);
    EXPECT_EQ(f.session.History.redoCount(), 0);
    EXPECT_GE(f.shell.changes, 3) << "each step updates the toolbox through the command state";
}

// endView hides the selection frame and the toolbox, and puts the shape back to Rectangle and the
// tool back to Select.
TEST(CaptureViewController, EndViewResetsTheToolboxAndTheFrame)
{
    ViewFixture f;
    f.showDesktop();
    f.editor.pressShapeButton(SelectionShape::RoundRect);
    f.drag(QPoint(20, 30), QPoint(120, 80));
    EXPECT_TRUE(f.view->Shape1->isVisible());
    f.view->endView();
    EXPECT_FALSE(f.view->Shape1->isVisible());
    EXPECT_FALSE(f.editor.isVisible());
    EXPECT_EQ(f.editor.currentShape(), SelectionShape::Rectangle);
    EXPECT_EQ(f.editor.currentTool(), EditorTool::Select);
}

TEST(CaptureViewController, WindowPictureIsPlacedInItsLayout)
{
    ViewFixture f;
    f.session.phase = CapturePhase::WindowView;
    f.session.CaptureImage = test::pattern(101, 81);
    // The picture is 101 x 81. The expected origin (109, 69) equals (320 − 101) / 2 and (220 − 81)
    // / 2 in integer division, which places the picture centred in the 320 x 220 view.
    const WindowGrabLayout layout = computeWindowGrabLayout(320, 220, QRect(30, 20, 100, 80), QPoint(0, 0));
    f.view->beginWindowPicture(layout);
    EXPECT_EQ(f.view->ScreenPaint->geometry(), QRect(109, 69, 101, 81));
    EXPECT_EQ(f.session.View.selection.rect(), QRect(1, 1, 99, 79));
    // The view's pointer rules ignore a rubber band while a window is picked.
    f.drag(QPoint(5, 5), QPoint(50, 50));
    EXPECT_FALSE(f.session.View.selection.PartSelected);
}

TEST(CaptureViewController, EditorCommandShowsTheHiddenToolboxAgain)
{
    ViewFixture f;
    f.showDesktop();
    f.editor.hide();
    f.view->EditorItem2Click();
    EXPECT_TRUE(f.editor.isVisible());
    EXPECT_EQ(f.shell.foregrounds, 1);
    // One request came from showDesktop and one from this show.
    EXPECT_EQ(f.fake.windowHints->keptOffTaskbar.size(), 2) << "kept off the taskbar at each show";
    // Already shown: only brought forward.
    f.view->EditorItem2Click();
    // The foreground count stays at 1, so the shell is brought forward only on the call that shows
    // a hidden toolbox.
    EXPECT_EQ(f.shell.foregrounds, 1);
}

TEST(CaptureViewController, PolygonClosedByADoubleClickCountsEachClickOnce)
{
    struct Case {
        QVector<QPoint> clicks;
        int count; // closing point included
        bool part;
    };
    // Two clicks give two points plus the closing one, yet select no part; three clicks select a
    // part with four points.
    const Case cases[] = {
        {{{40, 40}, {120, 40}}, 3, false},
        {{{40, 40}, {120, 40}, {80, 120}}, 4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clicks.size());
        ViewFixture f;
        f.showDesktop();
        f.polygon(c.clicks);
        const Selection &sel = f.session.View.selection;
        EXPECT_EQ(sel.pointCount(), c.count);
        EXPECT_EQ(sel.PartSelected, c.part);
        // The selection's own flag and the session's PartSelected() must agree.
        EXPECT_EQ(f.session.PartSelected(), c.part);
    }
}

TEST(CaptureViewController, ChoosingAShapeKeepsAClosedPolygonUntilTheNextPress)
{
    ViewFixture f;
    f.showDesktop();
    const QImage clean = f.session.CaptureImage;
    f.polygon({{40, 40}, {120, 40}, {80, 120}});
    const QImage outlined = f.session.CaptureImage;
    ASSERT_NE(outlined, clean);
    // The bounding box of (40, 40), (120, 40) and (80, 120): width 120 − 40 and height 120 − 40.
    const QRect box(40, 40, 80, 80);
    ASSERT_EQ(f.session.View.selection.rect(), box);

    // "Select shape", then Polygon again: the polygon and its outline stay.
    f.editor.toolButtons()->ButSelRect->click();
    f.editor.pressShapeButton(SelectionShape::Polygon);
    const Selection &sel = f.session.View.selection;
    EXPECT_EQ(sel.pointCount(), 4);
    EXPECT_TRUE(sel.PartSelected);
    EXPECT_EQ(sel.rect(), box);
    EXPECT_EQ(f.session.CaptureImage, outlined);

    // The next press erases it and starts a new polygon.
    f.click({200, 150});
    EXPECT_EQ(f.session.CaptureImage, clean);
    EXPECT_EQ(sel.PolygonPoints, QVector<QPoint>{QPoint(200, 150)});
}

TEST(CaptureViewController, ClearAllResetsAPolygonSelectionEveryTime)
{
    ViewFixture f;
    f.showDesktop();
    const QImage clean = f.session.CaptureImage;
    // Three rounds, so a reset that works only the first time would fail.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        f.polygon({{40, 40}, {120, 40}, {80, 120}});
        ASSERT_TRUE(f.session.PartSelected());
        f.view->ButClearAllClick();
        EXPECT_FALSE(f.session.PartSelected());
        EXPECT_EQ(f.session.View.selection.rect(), QRect(0, 0, 320, 220));
        EXPECT_EQ(f.session.CaptureImage, clean);
    }
}

TEST(CaptureViewController, RedoWhileBuildingAPolygonLeavesNoOutline)
{
    ViewFixture f;
    f.showDesktop();
    // Something to undo and redo.
    f.session.CaptureImage.fill(Qt::white);
    f.session.History.PushHistory(f.session.CaptureImage);
    const QImage white = f.session.CaptureImage;
    f.view->ButUndoClick();

    f.editor.pressShapeButton(SelectionShape::Polygon);
    f.click({40, 40});
    f.click({120, 40});
    // Two clicks and a move leave an unfinished polygon with a rubber line in the picture when
    // Redo replaces it.
    f.send(QEvent::MouseMove, {90, 100});
    f.view->ButRedoClick();
    EXPECT_EQ(f.session.CaptureImage, white);
    // The next press erases the old polygon's outline: nothing of it may be
    // drawn into the redone picture.
    f.editor.pressShapeButton(SelectionShape::Rectangle);
    f.click({200, 150});
    EXPECT_EQ(f.session.CaptureImage, white);
}

TEST(CaptureViewController, ArrowKeyAfterChoosingPolygonKeepsTheSelection)
{
    ViewFixture f;
    f.showDesktop();
    f.drag(QPoint(20, 30), QPoint(120, 80));
    const QRect part = f.session.View.selection.rect();
    ASSERT_TRUE(f.session.PartSelected());
    f.editor.pressShapeButton(SelectionShape::Polygon);
    // The nudge arrives after Polygon was chosen; the earlier rectangle must neither move nor
    // collapse to an empty rect.
    emit f.editor.nudgeSelection(1, 0);
    EXPECT_EQ(f.session.View.selection.rect(), part);
    EXPECT_FALSE(f.session.View.selection.rect().isEmpty());
}

TEST(CaptureViewController, EditorCommandRefreshesUndoAndRedo)
{
    ViewFixture f;
    f.showDesktop();
    // Both paths, showing a hidden toolbox and re-showing a visible one, have to refresh the
    // command state.
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden);
        if (hidden)
            f.editor.hide();
        const int before = f.shell.changes;
        f.view->EditorItem2Click();
        EXPECT_GT(f.shell.changes, before);
    }
}

TEST(CaptureViewController, ToolboxStaysAboveTheDocksOnlyOverAViewWithTheTaskbar)
{
    for (bool withTaskBar : {false, true}) {
        SCOPED_TRACE(withTaskBar);
        ViewFixture f;
        f.settings.WithTaskBar = withTaskBar;
        f.showDesktop();
        ASSERT_FALSE(f.fake.windowHints->aboveDocks.isEmpty());
        // The last above-docks hint names the toolbox's window and carries the WithTaskBar
        // setting, false in the first run and true in the second.
        EXPECT_EQ(f.fake.windowHints->aboveDocks.last(), qMakePair(quintptr(f.editor.winId()), withTaskBar));
        EXPECT_EQ(f.editor.windowHandle()->transientParent(), f.host.windowHandle()) << "owned by the view";
    }
}

namespace {

// The picture after `draw` on a fresh copy of `picture`: what the view must
// show after the same strokes through the toolbox.
template <class Draw>
QImage expectedAfter(const QImage &picture, Draw draw)
{
    // detach gives the copy its own pixel data, so drawing into it cannot change `picture`.
    QImage copy = picture;
    copy.detach();
    draw(copy);
    return copy;
}

} // namespace

TEST(CaptureViewController, ArrowTwoDraggedOnTheViewIsDrawnRecordedAndUndone)
{
    ViewFixture f;
    f.showDesktop();
    f.editor.toolButtons()->ButFigure->click();
    f.editor.figurePanel()->SButtonArrow2->click();
    ASSERT_EQ(f.editor.figureKind(), FigureKind::Arrow2);
    const QImage before = f.session.CaptureImage.copy();
    const QPoint from(40, 100), to(140, 100);
    // The detour through (90, 80) checks that the final arrow runs straight from `from` to `to`.
    f.stroke({from, QPoint(90, 80), to});

    // Drives the same Arrow2 tool directly, with default shape and pen, on a copy of the starting
    // picture; the view must match it pixel for pixel.
    const QImage expected = expectedAfter(before, [&](QImage &image) {
        auto tool = makeFigureTool(FigureKind::Arrow2, ArrowShape{});
        tool->press(from, DrawPen{});
        tool->move(image, QPoint(90, 80));
        tool->release(image, to);
    });
    EXPECT_EQ(f.session.CaptureImage, expected);
    // Hand-checked: the tip, both barb ends (x - 12, y -/+ 6) and a point
    // inside the filled head are in the pen's black.
    for (const QPoint p : {to, QPoint(128, 94), QPoint(128, 106), QPoint(134, 100), QPoint(60, 100)})
        EXPECT_EQ(f.session.CaptureImage.pixel(p), 0xFF000000u) << p.x() << "," << p.y();
    // (60, 90) lies on the path toward the intermediate point (90, 80). It matches the starting
    // picture, so the move left no trace once the arrow was redrawn.
    EXPECT_EQ(f.session.CaptureImage.pixel(60, 90), before.pixel(60, 90));
    EXPECT_EQ(f.session.History.undoCount(), 2);
    // Passes either when the Undo button is enabled or when the shell heard of a change.
    EXPECT_TRUE(f.editor.historyBar()->ButUndo->isEnabled() || f.shell.changes > 0);

    f.view->ButUndoClick();
    EXPECT_EQ(f.session.CaptureImage, before);
    f.view->ButRedoClick();
    EXPECT_EQ(f.session.CaptureImage, expected);
}

TEST(CaptureViewController, PencilStrokesAndClicksAreRecorded)
{
    ViewFixture f;
    f.showDesktop();
    f.editor.toolButtons()->ButPen->click();
    const QImage before = f.session.CaptureImage.copy();
    // A click without movement draws a line to where it started, which
    // leaves its end point out: nothing changes, and nothing is recorded.
    QTest::mouseClick(f.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(f.session.CaptureImage, before);
    EXPECT_EQ(f.session.History.undoCount(), 1);
    // A real stroke does change the picture and adds exactly one history entry.
    f.stroke({QPoint(10, 10), QPoint(20, 10), QPoint(30, 12)});
    EXPECT_EQ(f.session.History.undoCount(), 2);
    EXPECT_EQ(f.session.CaptureImage.pixel(20, 10), 0xFF000000u);
    EXPECT_NE(f.session.CaptureImage, before);
}

TEST(CaptureViewController, EraserPutsBackSquaresOfTheOriginal)
{
    struct Case {
        int width;
        int half; // width + 2
    };
    // half is width + 2, so width 1 restores the square (97, 97) to (102, 102), and width 15
    // restores (83, 83) to (116, 116).
    for (const Case c : {Case{1, 3}, Case{15, 17}}) {
        ViewFixture f;
        f.showDesktop();
        f.session.CaptureImage.fill(Qt::black);
        f.editor.toolButtons()->ButErase->click();
        // Each Up click raises the pen width by one from its start, and the ASSERT confirms that
        // width 1 is the start.
        for (int i = 1; i < c.width; ++i)
            f.editor.sizePanel()->SpeedButUp->click();
        ASSERT_EQ(f.editor.pen().width, c.width);
        const QPoint at(100, 100);
        QTest::mouseClick(f.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, at);
        const QImage &img = f.session.CaptureImage;
        const QImage &orig = f.session.OriginalImage;
        const QPoint first = at - QPoint(c.half, c.half), last = at + QPoint(c.half - 1, c.half - 1);
        EXPECT_EQ(img.pixel(first), orig.pixel(first)) << c.width;
        EXPECT_EQ(img.pixel(last), orig.pixel(last)) << c.width;
        // The pixels just outside the square on each side stay black.
        EXPECT_EQ(img.pixel(first - QPoint(1, 1)), 0xFF000000u) << c.width;
        EXPECT_EQ(img.pixel(last + QPoint(1, 1)), 0xFF000000u) << c.width;
        EXPECT_EQ(f.session.History.undoCount(), 2);
    }
}

TEST(CaptureViewController, EyeDropperHandsTheColourToThePenAndTurnsOff)
{
    ViewFixture f;
    f.showDesktop();
    f.editor.toolButtons()->ButPen->click();
    ASSERT_TRUE(f.editor.toolButtons()->ButPipi->isEnabled());
    f.editor.toolButtons()->ButPipi->click();
    ASSERT_TRUE(f.editor.eyeDropperOn());
    const QImage before = f.session.CaptureImage.copy();
    const QPoint at(77, 33);
    QTest::mouseClick(f.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, at);
    // The pen takes the picked colour with its alpha forced opaque by the OR with 0xFF000000.
    EXPECT_EQ(f.editor.pen().colour, before.pixel(at) | 0xFF000000u);
    EXPECT_FALSE(f.editor.eyeDropperOn());
    EXPECT_FALSE(f.editor.toolButtons()->ButPipi->isChecked());
    EXPECT_EQ(f.session.CaptureImage, before) << "the eye dropper draws nothing";
    EXPECT_EQ(f.session.History.undoCount(), 1) << "and records nothing";
}

TEST(CaptureViewController, DrawingToolsDropAPartSelection)
{
    ViewFixture f;
    f.showDesktop();
    f.drag(QPoint(20, 20), QPoint(120, 90));
    ASSERT_TRUE(f.session.View.selection.PartSelected);
    // Choosing a drawing tool drops the part selection, hides its frame and disables Clear.
    f.editor.toolButtons()->ButFigure->click();
    EXPECT_FALSE(f.session.View.selection.PartSelected);
    EXPECT_FALSE(f.view->Shape1->isVisible());
    EXPECT_FALSE(f.editor.toolButtons()->ButClear->isEnabled());
}
