#include "widgets/ViewHarness.h"

#include "editor/ZoomController.h"
#include "editor/ZoomForm.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/PalettePanel.h"
#include "editor/toolbox/ShapePanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

constexpr QRgb kPen = 0xFF00FF00u; // not a colour of the position pattern
constexpr QRgb kBack = 0xFFFEDCBAu;

// The view with its toolbox and the zoom window over a 320 x 220 pattern.
struct ZoomFixture : test::ViewHarness<> {
    TZoomForm zoomForm;

    ZoomFixture()
    {
        settings.DefaultPenColor = 0x00FF00;
        createView(QSize(320, 220));
        view->setZoomForm(&zoomForm);
        showDesktop(QSize(320, 220));
        editor.SpeedButShowEditorClick();
    }
    // The view points at the zoom window, so it goes first.
    ~ZoomFixture() { view.reset(); }
    const ZoomSession &zoom() const { return view->zoom()->zoom(); }
    // A rubber band with the Select tool: the interior of (20, 30)-(120, 80)
    // is the part (21, 31) 99 x 49.
    void selectPart()
    {
        drag(QPoint(20, 30), QPoint(120, 80));
        ASSERT_EQ(session.View.selection.rect(), QRect(21, 31, 99, 49));
    }
    void setScale(int percent) { zoomForm.ComboBox1->setCurrentIndex(percent / 100 - 1); }
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, zoomForm.DrawImage->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
        QApplication::sendEvent(zoomForm.DrawImage, &e);
    }
    // Press, a move at the same place and release, as a real click with a
    // shaking hand arrives.
    void click(Qt::MouseButton button, QPointF at)
    {
        mouse(QEvent::MouseButtonPress, button, at);
        mouse(QEvent::MouseMove, button, at);
        mouse(QEvent::MouseButtonRelease, button, at);
    }
    QImage shown() { return zoomForm.DrawImage->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

int differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += test::at(a, x, y) != test::at(b, x, y);
    return n;
}

} // namespace

TEST(ZoomWindow, ItsButtonOpensItOnTheSelectionAndClosesIt)
{
    ZoomFixture f;
    f.selectPart();
    ASSERT_TRUE(f.editor.toolButtons()->ButZoom->isEnabled());
    f.editor.toolButtons()->ButZoom->click();
    ASSERT_TRUE(f.zoomForm.isVisible());
    EXPECT_TRUE(f.editor.toolButtons()->ButZoom->isChecked());
    EXPECT_EQ(f.editor.currentTool(), EditorTool::Select) << "the zoom button is not a tool";
    EXPECT_EQ(f.zoomForm.windowTitle(), QStringLiteral("Zoom"));
    EXPECT_EQ(f.zoom().area(), QRect(21, 31, 99, 49));
    EXPECT_EQ(f.zoomForm.ComboBox1->count(), 15);
    EXPECT_EQ(f.zoomForm.ComboBox1->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(f.zoomForm.DrawImage->size(), QSize(99, 49));
    EXPECT_EQ(f.shown(), f.session.CaptureImage.copy(21, 31, 99, 49));
    EXPECT_EQ(f.zoomForm.minimumSize(), QSize(f.zoomForm.px(150), f.zoomForm.px(100)));

    f.editor.toolButtons()->ButZoom->click();
    EXPECT_FALSE(f.zoomForm.isVisible());
    EXPECT_FALSE(f.editor.toolButtons()->ButZoom->isChecked());

    // Closed by its own window: the button comes up.
    f.editor.toolButtons()->ButZoom->click();
    ASSERT_TRUE(f.zoomForm.isVisible());
    f.zoomForm.close();
    EXPECT_FALSE(f.editor.toolButtons()->ButZoom->isChecked());

    // Nothing selected: the whole capture.  The end of the view hides it.
    QTest::mouseClick(f.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    ASSERT_FALSE(f.session.View.selection.PartSelected);
    f.editor.toolButtons()->ButZoom->click();
    EXPECT_EQ(f.zoom().area(), QRect(0, 0, 320, 220));
    f.view->endView();
    EXPECT_FALSE(f.zoomForm.isVisible());
    EXPECT_FALSE(f.editor.toolButtons()->ButZoom->isChecked());
}

TEST(ZoomWindow, GridIsAbsentAtOneHundredPercentAndShownAbove)
{
    ZoomFixture f;
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    f.zoomForm.BGrid->click();
    ASSERT_TRUE(f.zoomForm.BGrid->isChecked());
    const QImage part = f.session.CaptureImage.copy(21, 31, 99, 49);
    EXPECT_EQ(f.shown(), part) << "no grid at 100%";

    f.setScale(400);
    ASSERT_EQ(f.zoomForm.DrawImage->size(), QSize(396, 196));
    QImage shown = f.shown();
    const QRgb p00 = part.pixel(0, 0), p10 = part.pixel(1, 0);
    struct Case {
        QPoint at;
        QRgb expected;
    } cases[] = {
        {{0, 0}, p00},                 // inside the first cell
        {{3, 0}, p00 ^ 0x00FFFFFFu},   // the first column line
        {{0, 3}, p00 ^ 0x00FFFFFFu},   // the first row line
        {{3, 3}, p00},                 // a crossing is inverted twice
        {{4, 1}, p10},                 // the next cell
        {{395, 0}, part.pixel(98, 0)}, // no line after the last cell
    };
    for (const Case &c : cases)
        EXPECT_EQ(test::at(shown, c.at.x(), c.at.y()), c.expected) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(shown, f.zoom().render());

    f.zoomForm.BGrid->click();
    EXPECT_EQ(test::at(f.shown(), 3, 0), p00);
}

TEST(ZoomWindow, PencilClickChangesExactlyThePixelUnderItAndUndoTakesItBack)
{
    ZoomFixture f;
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    // The drawing tool resets the selection; the window keeps its area.
    f.editor.toolButtons()->ButPen->click();
    ASSERT_EQ(f.zoom().area(), QRect(21, 31, 99, 49));
    f.setScale(400);
    const QImage before = f.session.CaptureImage.copy();
    const int undoBefore = f.session.History.undoCount();

    f.click(Qt::LeftButton, QPointF(4 * 7 + 1, 4 * 3 + 2)); // pixel (7, 3) of the area
    EXPECT_EQ(test::at(f.session.CaptureImage, 21 + 7, 31 + 3), kPen);
    EXPECT_EQ(differing(f.session.CaptureImage, before), 1);
    EXPECT_EQ(f.session.History.undoCount(), undoBefore + 1);
    EXPECT_EQ(test::at(f.shown(), 4 * 7, 4 * 3 + 3), kPen);

    f.view->ButUndoClick();
    EXPECT_EQ(f.session.CaptureImage, before);
    EXPECT_EQ(test::at(f.zoom().working(), 7, 3), test::patternAt(28, 34)) << "the window takes the undone picture";
    f.view->ButRedoClick();
    EXPECT_EQ(test::at(f.session.CaptureImage, 28, 34), kPen);
    EXPECT_EQ(test::at(f.zoom().working(), 7, 3), kPen);
}

TEST(ZoomWindow, EraserCopiesSquaresFromTheOriginalAndRightButtonRestores)
{
    ZoomFixture f;
    f.session.CaptureImage.fill(kBack);
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    f.editor.toolButtons()->ButErase->click();
    f.editor.sizePanel()->SpeedButUp->click(); // PenWidth 2: squares of side 4
    f.setScale(200);
    const QImage back = f.session.CaptureImage.copy();
    const int undoBefore = f.session.History.undoCount();

    f.click(Qt::LeftButton, QPointF(2 * 10, 2 * 10)); // pixel (10, 10)
    EXPECT_EQ(differing(f.session.CaptureImage, back), 16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(test::at(f.session.CaptureImage, 21 + 8 + x, 31 + 8 + y), test::patternAt(29 + x, 39 + y));
    EXPECT_EQ(f.session.History.undoCount(), undoBefore + 1) << "an eraser stroke is one step";

    // The right button puts back what the window was opened with, whatever
    // the tool; each restore is a step.
    f.click(Qt::RightButton, QPointF(2 * 9 + 1, 2 * 9 + 1));
    EXPECT_EQ(test::at(f.session.CaptureImage, 30, 40), kBack);
    EXPECT_EQ(differing(f.session.CaptureImage, back), 15);
    EXPECT_EQ(f.session.History.undoCount(), undoBefore + 2);
    f.editor.toolButtons()->ButPen->click();
    f.click(Qt::RightButton, QPointF(2 * 10, 2 * 11));
    EXPECT_EQ(test::at(f.session.CaptureImage, 31, 42), kBack);
    EXPECT_EQ(differing(f.session.CaptureImage, back), 14);
    EXPECT_EQ(f.session.History.undoCount(), undoBefore + 3);

    // Undo takes back exactly the last restore, Redo brings it back.
    f.view->ButUndoClick();
    EXPECT_EQ(differing(f.session.CaptureImage, back), 15);
    f.view->ButRedoClick();
    EXPECT_EQ(differing(f.session.CaptureImage, back), 14);
}

TEST(ZoomWindow, EyeDropperPicksTheShownColourForThePen)
{
    ZoomFixture f;
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    f.editor.toolButtons()->ButPen->click();
    f.editor.toolButtons()->ButPipi->click();
    ASSERT_TRUE(f.editor.eyeDropperOn());
    f.setScale(300);
    const QImage before = f.session.CaptureImage.copy();
    const int undoBefore = f.session.History.undoCount();
    const QRgb under = test::patternAt(21 + 5, 31 + 6);

    f.mouse(QEvent::MouseMove, Qt::NoButton, QPointF(3 * 5 + 1, 3 * 6 + 1));
    EXPECT_EQ(f.editor.palettePanel()->Image4->picture().pixel(2, 2), under) << "the swatch shows the colour";
    f.click(Qt::LeftButton, QPointF(3 * 5 + 1, 3 * 6 + 1));
    EXPECT_EQ(f.editor.pen().colour, under);
    EXPECT_FALSE(f.editor.eyeDropperOn());
    EXPECT_FALSE(f.editor.toolButtons()->ButPipi->isChecked());
    EXPECT_EQ(f.session.CaptureImage, before);
    EXPECT_EQ(f.session.History.undoCount(), undoBefore);
}

TEST(ZoomWindow, EyeDropperOnTheGridPicksThePictureColour)
{
    // At 600% with the grid every sixth row and column of the box is a grid
    // line drawn inverted; the eye dropper takes the picture's pixel under
    // the pointer wherever it is, lines and crossings included.
    ZoomFixture f;
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    f.editor.toolButtons()->ButPen->click();
    f.setScale(600);
    f.zoomForm.BGrid->click();
    ASSERT_TRUE(f.zoom().grid());
    for (const QPoint at : {QPoint(5, 5), QPoint(5, 2), QPoint(2, 5), QPoint(11, 3), QPoint(17, 23), QPoint(0, 0)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        const QRgb under = test::patternAt(21 + at.x() / 6, 31 + at.y() / 6);
        f.editor.toolButtons()->ButPipi->click();
        ASSERT_TRUE(f.editor.eyeDropperOn());
        f.mouse(QEvent::MouseMove, Qt::NoButton, QPointF(at));
        EXPECT_EQ(f.editor.palettePanel()->Image4->picture().pixel(2, 2), under) << "the swatch";
        f.click(Qt::LeftButton, QPointF(at));
        EXPECT_EQ(f.editor.pen().colour, under) << "the pen";
        EXPECT_FALSE(f.editor.eyeDropperOn());
    }
}

TEST(ZoomWindow, ChangesMadeOnTheViewSurviveTheNextPixelDrawnInTheWindow)
{
    ZoomFixture f;
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    // A line across the zoomed part, drawn on the view.
    f.editor.toolButtons()->ButFigure->click();
    f.drag(QPoint(30, 50), QPoint(90, 50));
    ASSERT_EQ(test::at(f.session.CaptureImage, 60, 50), kPen);
    const QImage withLine = f.session.CaptureImage.copy();
    EXPECT_EQ(test::at(f.zoom().working(), 60 - 21, 50 - 31), kPen) << "the window shows the line";

    f.editor.toolButtons()->ButPen->click();
    f.click(Qt::LeftButton, QPointF(1, 1));
    EXPECT_EQ(differing(f.session.CaptureImage, withLine), 1) << "the line is still there";
    EXPECT_EQ(test::at(f.session.CaptureImage, 22, 32), kPen);
}

TEST(ZoomWindow, APolygonOutlineOnTheViewLeavesNoTraceThroughTheWindow)
{
    // A polygon drawn on the view across the zoomed part has its outline in
    // the picture.  Refresh takes the picture again, the right button puts
    // pixels on the outline back: once the outline is erased, not a pixel of
    // it is left, and Undo and Redo bring back no part of it either.
    ZoomFixture f;
    f.settings.FrameColor = 0x00FF0000;
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    f.setScale(300);
    const QImage clean = f.session.CaptureImage.copy();
    f.editor.pressShapeButton(SelectionShape::Polygon);
    auto send = [&](QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(f.view->ScreenPaint->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(f.view->ScreenPaint, &e);
    };
    for (const QPoint p : {QPoint(30, 40), QPoint(100, 40), QPoint(60, 70)}) {
        f.move(p);
        send(QEvent::MouseButtonPress, p);
        send(QEvent::MouseButtonRelease, p);
    }
    send(QEvent::MouseButtonDblClick, QPoint(60, 70));
    send(QEvent::MouseButtonRelease, QPoint(60, 70));
    ASSERT_EQ(f.session.View.selection.pointCount(), 4);
    ASSERT_GT(differing(f.session.CaptureImage, clean), 100) << "the outline is drawn";

    f.zoomForm.BRefresh->click();
    // Pixels (40, 40) and (50, 40) of the picture lie on the outline's top edge.
    for (const int x : {40, 50})
        f.click(Qt::RightButton, QPointF(3 * (x - 21) + 1, 3 * (40 - 31) + 1));
    f.editor.pressShapeButton(SelectionShape::Rectangle);
    EXPECT_EQ(differing(f.session.CaptureImage, clean), 0);
    f.view->ButUndoClick();
    EXPECT_EQ(differing(f.session.CaptureImage, clean), 0);
    f.view->ButRedoClick();
    EXPECT_EQ(differing(f.session.CaptureImage, clean), 0);
}

TEST(ZoomWindow, RefreshFollowsAPartButNotTheWholePicture)
{
    ZoomFixture f;
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    f.setScale(300);
    // Another part: Refresh takes it, at the scale chosen.
    QTest::mousePress(f.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
    QTest::mouseMove(f.view->ScreenPaint, QPoint(220, 120));
    QTest::mouseRelease(f.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(250, 150));
    f.session.CaptureImage.setPixel(201, 101, kPen);
    f.zoomForm.BRefresh->click();
    EXPECT_EQ(f.zoom().area(), QRect(201, 101, 49, 49));
    EXPECT_EQ(f.zoomForm.DrawImage->size(), QSize(147, 147));
    EXPECT_EQ(test::at(f.zoom().source(), 0, 0), kPen) << "both copies are taken again";

    // The whole picture selected again: the window keeps its part.
    QTest::mouseClick(f.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(f.session.View.selection.rect(), QRect(0, 0, 320, 220));
    f.zoomForm.BRefresh->click();
    EXPECT_EQ(f.zoom().area(), QRect(201, 101, 49, 49));
}

TEST(ZoomWindow, AroundThePictureIsTheBackgroundColour)
{
    ZoomFixture f;
    f.settings.BackgroundColor = 0x123456; // 0x00BBGGRR
    f.selectPart();
    f.editor.toolButtons()->ButZoom->click();
    const QImage box = f.zoomForm.ScrollBox1->viewport()->grab().toImage();
    ASSERT_GT(box.width(), 99);
    EXPECT_EQ(box.pixel(box.width() - 1, 0) | 0xFF000000u, 0xFF563412u);
    EXPECT_EQ(box.pixel(0, 0) | 0xFF000000u, test::patternAt(21, 31));
}
