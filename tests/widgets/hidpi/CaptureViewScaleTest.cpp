#include "widgets/ViewHarness.h"

#include "editor/PlacedPicture.h"
#include "editor/TextBox.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvex;

// What the window system hands Qt: the pointer in the window's units, which
// at scale 2 put an odd screen pixel on half a unit.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

// Every widget of this executable runs at twice the size: a screen pixel is
// half a unit of widget coordinates.  Set before the application starts.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

// The view alone, without the toolbox.
struct ScaledView : test::ViewHarness<> {
    ScaledView()
    {
        createView(QSize(160, 110), false); // 320 x 220 screen pixels
        showDesktop(QSize(320, 220), false);
    }
};

} // namespace

TEST(CaptureViewScale, ThePictureIsShownOnePixelPerScreenPixel)
{
    ASSERT_TRUE(kScaled);
    ScaledView v;
    ASSERT_DOUBLE_EQ(v.view->ScreenPaint->devicePixelRatioF(), 2.0);
    EXPECT_EQ(v.view->ScreenPaint->geometry(), QRect(0, 0, 160, 110));
    const QImage shown = v.view->ScreenPaint->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(320, 220));
    EXPECT_EQ(shown, v.session.CaptureImage.convertToFormat(QImage::Format_RGB32));
}

TEST(CaptureViewScale, SelectionsAreInPicturePixels)
{
    ScaledView v;
    // Widget units 10,15 .. 60,40 are screen pixels 20,30 .. 120,80.
    QTest::mousePress(v.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(10, 15));
    QTest::mouseMove(v.view->ScreenPaint, QPoint(40, 30));
    QTest::mouseMove(v.view->ScreenPaint, QPoint(60, 40));
    QTest::mouseRelease(v.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    const Selection &sel = v.session.View.selection;
    EXPECT_TRUE(sel.PartSelected);
    EXPECT_EQ(sel.rect(), QRect(QPoint(21, 31), QPoint(119, 79)));
    // The frame is placed in widget units over the same screen pixels.
    const FrameRect &f = v.session.View.Shape1.bounds;
    EXPECT_EQ(QRect(f.left, f.top, f.width, f.height), QRect(20, 30, 101, 51));
    EXPECT_EQ(v.view->Shape1->geometry(), QRect(10, 15, 51, 26));
}

TEST(CaptureViewScale, WidgetRectsCoverTheirPixels)
{
    struct Case {
        QRect pixels;
        qreal scale;
        QRect widget;
    };
    const Case cases[] = {
        {{0, 0, 1600, 900}, 2, {0, 0, 800, 450}},
        {{0, 0, 1600, 900}, 1, {0, 0, 1600, 900}},
        {{21, 31, 99, 49}, 2, {10, 15, 50, 25}}, // partly covered pixels count whole
        {{0, 0, 1600, 874}, 3, {0, 0, 534, 292}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(widgetRectForPixels(c.pixels, c.scale), c.widget) << c.scale;
}

// A floating picture is shown, dragged and committed in picture pixels: at
// twice the size, widget unit (25, 20) is pixel (50, 40).
TEST(CaptureViewScale, FloatingPictureIsPlacedAndDraggedInPicturePixels)
{
    ScaledView v;
    QImage red(10, 6, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    v.view->armPastedPicture(red);
    QTest::mousePress(v.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(25, 20));
    QTest::mouseRelease(v.view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(25, 20));
    TPlacedPicture *image2 = v.view->Image2;
    ASSERT_TRUE(image2->isVisible());
    EXPECT_EQ(v.view->placement().position(), QPoint(50, 40));
    EXPECT_EQ(image2->geometry(), QRect(25, 20, 5, 3));
    const QImage shown = image2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(10, 6)) << "one picture pixel per screen pixel";
    EXPECT_EQ(shown.pixel(4, 3), qRgb(255, 0, 0));

    // Held at its pixel (4, 2), moved 10 units right and 5 down: 20 and 10
    // pixels.
    QTest::mousePress(image2, Qt::LeftButton, Qt::NoModifier, QPoint(2, 1));
    QTest::mouseMove(image2, QPoint(12, 6));
    QTest::mouseRelease(image2, Qt::LeftButton, Qt::NoModifier, QPoint(2, 1));
    EXPECT_EQ(v.view->placement().position(), QPoint(70, 50));
    EXPECT_EQ(image2->geometry(), QRect(35, 25, 5, 3));

    const QImage before = v.session.CaptureImage.copy();
    ASSERT_TRUE(v.view->placementKey(Qt::Key_Return));
    EXPECT_EQ(v.session.CaptureImage.pixel(70, 50), qRgb(255, 0, 0));
    EXPECT_EQ(v.session.CaptureImage.pixel(79, 55), qRgb(255, 0, 0));
    EXPECT_EQ(v.session.CaptureImage.pixel(69, 50), before.pixel(69, 50));
    EXPECT_EQ(v.session.CaptureImage.pixel(80, 55), before.pixel(80, 55));
    EXPECT_EQ(v.session.CaptureImage.pixel(70, 56), before.pixel(70, 56));
}

namespace {

// A pointer event as the window system delivers it, at screen pixel `pixel`
// of the view's window.
void windowEvent(QWidget &host, QEvent::Type type, QPoint pixel, Qt::MouseButtons held)
{
    static int timestamp = 1000;
    QWindow *window = host.windowHandle();
    const QPointF at = QPointF(pixel) / host.devicePixelRatioF();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Presses a second apart: none of them makes a double click.
    timestamp += type == QEvent::MouseButtonPress ? 1000 : 20;
    qt_handleMouseEvent(window, at, QPointF(window->position()) + at, held, button, type, Qt::NoModifier, timestamp);
    QCoreApplication::processEvents();
}

void windowDrag(QWidget &host, QPoint from, QPoint to)
{
    windowEvent(host, QEvent::MouseMove, from, Qt::NoButton);
    windowEvent(host, QEvent::MouseButtonPress, from, Qt::LeftButton);
    windowEvent(host, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    windowEvent(host, QEvent::MouseMove, to, Qt::LeftButton);
    windowEvent(host, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

// Odd screen pixels are picture pixels like the even ones: a selection
// starts one pixel in from where it was pressed, and a pencil click marks
// the pixel under the pointer, whichever of the two pixels of a unit it is.
TEST(CaptureViewScale, OddScreenPixelsAreReachedExactly)
{
    struct Case {
        QPoint press, release;
        QRect selection;
    };
    const Case cases[] = {
        {{101, 101}, {201, 151}, QRect(QPoint(102, 102), QPoint(200, 150))},
        {{100, 100}, {200, 150}, QRect(QPoint(101, 101), QPoint(199, 149))},
        {{201, 151}, {101, 101}, QRect(QPoint(102, 102), QPoint(200, 150))},
        {{1, 3}, {8, 10}, QRect(QPoint(2, 4), QPoint(7, 9))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x() << "," << c.press.y());
        ScaledView v;
        windowDrag(v.host, c.press, c.release);
        const Selection &sel = v.session.View.selection;
        EXPECT_TRUE(sel.PartSelected);
        EXPECT_EQ(sel.rect(), c.selection);
    }

    // The frame dragged by one screen pixel moves by one picture pixel.
    {
        ScaledView v;
        windowDrag(v.host, {100, 100}, {201, 151});
        const FrameRect framed = v.session.View.Shape1.bounds;
        windowDrag(v.host, {150, 120}, {151, 123});
        const FrameRect moved = v.session.View.Shape1.bounds;
        EXPECT_EQ(QPoint(moved.left - framed.left, moved.top - framed.top), QPoint(1, 3));
        EXPECT_EQ(v.session.View.selection.rect(), QRect(QPoint(102, 104), QPoint(201, 153)));
    }

    // The text box opens at the click's pixel and is dragged pixel by pixel.
    {
        ScaledView v;
        v.view->setEditor(&v.editor);
        v.editor.pressToolButton(ToolButton::Text);
        windowEvent(v.host, QEvent::MouseButtonPress, {41, 101}, Qt::LeftButton);
        windowEvent(v.host, QEvent::MouseButtonRelease, {41, 101}, Qt::NoButton);
        const QRect box = v.view->textBox().box();
        ASSERT_TRUE(v.view->textBox().isOpen());
        EXPECT_EQ(box.topLeft(), QPoint(41, 101 - pointerHeight(2) / 4));
        const QPoint grab = box.topLeft() + QPoint(11, 5);
        windowEvent(v.host, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        windowEvent(v.host, QEvent::MouseMove, grab + QPoint(1, 0), Qt::LeftButton);
        windowEvent(v.host, QEvent::MouseMove, grab + QPoint(3, 1), Qt::LeftButton);
        windowEvent(v.host, QEvent::MouseButtonRelease, grab + QPoint(3, 1), Qt::NoButton);
        EXPECT_EQ(v.view->textBox().box().topLeft(), box.topLeft() + QPoint(3, 1));
    }

    // A pencil stroke down from each point starts on that very pixel.
    for (const QPoint at : {QPoint(33, 45), QPoint(40, 50), QPoint(47, 41)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        ScaledView v;
        v.view->setEditor(&v.editor);
        v.editor.toolButtons()->ButPen->click();
        const QImage before = v.session.CaptureImage.copy();
        windowEvent(v.host, QEvent::MouseMove, at, Qt::NoButton);
        windowEvent(v.host, QEvent::MouseButtonPress, at, Qt::LeftButton);
        windowEvent(v.host, QEvent::MouseMove, at + QPoint(0, 3), Qt::LeftButton);
        windowEvent(v.host, QEvent::MouseButtonRelease, at + QPoint(0, 3), Qt::NoButton);
        EXPECT_EQ(v.session.CaptureImage.pixel(at), 0xFF000000u);
        EXPECT_EQ(v.session.CaptureImage.pixel(at + QPoint(0, 2)), 0xFF000000u);
        for (const QPoint beside : {QPoint(-1, 0), QPoint(1, 1), QPoint(0, -1)})
            EXPECT_EQ(v.session.CaptureImage.pixel(at + beside), before.pixel(at + beside))
                << beside.x() << "," << beside.y();
    }
}
