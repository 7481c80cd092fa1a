#include "widgets/ViewHarness.h"

#include "editor/PlacedPicture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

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
