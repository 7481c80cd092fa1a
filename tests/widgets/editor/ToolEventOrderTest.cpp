// The drawing tools fed pointer events in the order a desktop sends them:
// a double click with the press before it, a drag that leaves the view, Alt
// pressed in the middle of a drag, and one tool right after another.

#include "widgets/ViewHarness.h"

#include "editor/toolbox/ShapePanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct OrderFixture : test::ViewHarness<> {
    OrderFixture()
    {
        createView(QSize(320, 220));
        // One colour, so that whatever a tool draws shows against it.
        QImage plain(320, 220, QImage::Format_RGB32);
        plain.fill(qRgb(200, 210, 220));
        showDesktop(plain);
        editor.SpeedButShowEditorClick();
    }
    // The second press of a double click arrives as the double click event.
    void doubleClick(QPoint at)
    {
        press(at);
        release(at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), view->ScreenPaint->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->ScreenPaint, &dbl);
        release(at);
    }
    void altKey(QEvent::Type type)
    {
        QKeyEvent key(type, Qt::Key_Alt, type == QEvent::KeyPress ? Qt::AltModifier : Qt::NoModifier);
        QApplication::sendEvent(view->ScreenPaint, &key);
    }
    void widenPen(int steps)
    {
        for (int i = 0; i < steps; ++i)
            editor.sizePanel()->SpeedButUp->click();
    }
    int changedPixels(const QImage &before) const
    {
        int n = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                n += session.CaptureImage.pixel(x, y) != before.pixel(x, y);
        return n;
    }
};

const QRgb kBlack = 0xFF000000u;

} // namespace

TEST(ToolEventOrder, PencilDoubleClickDrawsItsDotsAndRecordsEachClick)
{
    OrderFixture f;
    f.editor.pressToolButton(ToolButton::Pen);
    f.widenPen(4);
    const QImage before = f.session.CaptureImage.copy();
    const int steps = f.session.History.undoCount();
    f.doubleClick(QPoint(50, 60));
    EXPECT_EQ(f.session.CaptureImage.pixel(50, 60), kBlack) << "the first click's dot";
    EXPECT_GT(f.changedPixels(before), 1);
    EXPECT_EQ(f.session.History.undoCount(), steps + 1) << "the double click event starts no second stroke";
    // The next stroke after the double click is an ordinary one.
    f.press(QPoint(100, 100));
    f.move(QPoint(140, 100), Qt::LeftButton);
    f.release(QPoint(140, 100));
    EXPECT_EQ(f.session.CaptureImage.pixel(120, 100), kBlack);
    EXPECT_EQ(f.session.History.undoCount(), steps + 2);
}

TEST(ToolEventOrder, FigureDraggedOutOfTheViewEndsWithoutItsRubberBand)
{
    OrderFixture f;
    f.editor.pressToolButton(ToolButton::Figure);
    const QImage before = f.session.CaptureImage.copy();
    const int steps = f.session.History.undoCount();
    f.press(QPoint(20, 20));
    f.move(QPoint(150, 60), Qt::LeftButton);
    ASSERT_NE(f.session.CaptureImage.pixel(85, 40), before.pixel(85, 40)) << "the rubber band shows";
    // Out past the left and bottom edges, released there.
    f.move(QPoint(-40, 320), Qt::LeftButton);
    f.release(QPoint(-40, 320));
    EXPECT_EQ(f.session.CaptureImage.pixel(85, 40), before.pixel(85, 40)) << "the last band was taken away";
    EXPECT_EQ(f.session.CaptureImage.pixel(20, 20), kBlack) << "the line starts at the press";
    EXPECT_EQ(f.session.CaptureImage.pixel(10, 70), kBlack) << "and runs to the edge toward the release";
    EXPECT_EQ(f.session.History.undoCount(), steps + 1);
    // Back inside, a plain move draws nothing more.
    const QImage drawn = f.session.CaptureImage.copy();
    f.move(QPoint(200, 150));
    EXPECT_EQ(f.session.CaptureImage, drawn);
}

TEST(ToolEventOrder, AltPressedDuringAPencilStrokeKeepsTheStroke)
{
    OrderFixture f;
    f.editor.pressToolButton(ToolButton::Pen);
    const int steps = f.session.History.undoCount();
    f.press(QPoint(30, 30));
    f.move(QPoint(60, 30), Qt::LeftButton);
    f.altKey(QEvent::KeyPress);
    f.move(QPoint(90, 30), Qt::LeftButton, Qt::AltModifier);
    f.release(QPoint(90, 30), Qt::AltModifier);
    f.altKey(QEvent::KeyRelease);
    for (int x : {30, 45, 60, 75, 89})
        EXPECT_EQ(f.session.CaptureImage.pixel(x, 30), kBlack) << x;
    EXPECT_EQ(f.session.History.undoCount(), steps + 1) << "one stroke, one step";
    EXPECT_TRUE(f.view->stamp().stamp().isNull()) << "Alt in a stroke picks no stamp";
    EXPECT_FALSE(f.session.View.selection.PartSelected);
}

TEST(ToolEventOrder, EyeDropperThenPencilDrawsInTheColourRead)
{
    OrderFixture f;
    // A red spot to read.
    for (int y = 70; y < 80; ++y)
        for (int x = 70; x < 80; ++x)
            f.session.CaptureImage.setPixel(x, y, qRgb(230, 20, 10));
    f.editor.pressToolButton(ToolButton::Pen);
    f.editor.toolButtons()->ButPipi->click();
    ASSERT_TRUE(f.editor.eyeDropperOn());
    const int steps = f.session.History.undoCount();
    const QImage before = f.session.CaptureImage.copy();
    f.move(QPoint(75, 75));
    f.press(QPoint(75, 75));
    f.move(QPoint(76, 75), Qt::LeftButton);
    f.release(QPoint(76, 75));
    EXPECT_EQ(f.session.CaptureImage, before) << "reading draws nothing";
    EXPECT_EQ(f.editor.pen().colour, qRgb(230, 20, 10) | 0xFF000000u);
    EXPECT_FALSE(f.editor.eyeDropperOn());
    // The next press is the pencil's again, in the colour read.
    f.press(QPoint(150, 120));
    f.move(QPoint(180, 120), Qt::LeftButton);
    f.release(QPoint(180, 120));
    EXPECT_EQ(f.session.CaptureImage.pixel(165, 120), qRgb(230, 20, 10) | 0xFF000000u);
    EXPECT_EQ(f.session.History.undoCount(), steps + 1);
}
