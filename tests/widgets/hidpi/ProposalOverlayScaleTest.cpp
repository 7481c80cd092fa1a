#include "ocr/ProposalOverlay.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace orvex;

// This executable runs at QT_SCALE_FACTOR 2 (set by its other tests before
// the application starts): a screen pixel is half a unit of widget
// coordinates.
TEST(ProposalOverlayScale, OddDevicePixelsHitTheFramesOnThosePicturePixels)
{
    QWidget host;
    host.resize(100, 80); // 200 x 160 screen pixels
    host.show();
    ASSERT_DOUBLE_EQ(host.devicePixelRatioF(), 2.0);
    QImage picture(200, 160, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Two boxes that meet between picture pixels 21 and 22.
    auto *overlay = new ProposalOverlay(
        picture,
        {{SensitiveCategory::Email, QRect(11, 41, 11, 10), {}}, {SensitiveCategory::Token, QRect(22, 41, 30, 10), {}}},
        qRgb(0, 0, 0), {}, &host);
    EXPECT_EQ(overlay->picturePixelAt(QPointF(10.5, 20.5)), QPoint(21, 41));
    EXPECT_EQ(overlay->picturePixelAt(QPointF(11.0, 20.5)), QPoint(22, 41));
    const auto press = [&](QPointF pos) {
        QMouseEvent e(QEvent::MouseButtonPress, pos, overlay->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(overlay, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, pos, overlay->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(overlay, &r);
    };
    press(QPointF(10.5, 20.5)); // picture pixel 21: the first box's last column
    EXPECT_FALSE(overlay->proposals().chosen(0));
    EXPECT_TRUE(overlay->proposals().chosen(1));
    press(QPointF(11.0, 20.5)); // picture pixel 22: the second box
    EXPECT_FALSE(overlay->proposals().chosen(1));
    // What is filled is in picture pixels, whatever the scale.
    press(QPointF(10.5, 20.5));
    overlay->applyChosen();
    EXPECT_EQ(picture.pixel(11, 41) & 0xFFFFFF, 0u);
    EXPECT_EQ(picture.pixel(21, 50) & 0xFFFFFF, 0u);
    EXPECT_EQ(picture.pixel(22, 41) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(picture.pixel(10, 41) & 0xFFFFFF, 0xFFFFFFu);
}

// The frames are drawn in screen pixels: a box at odd screen pixels is
// framed right next to its own first and last pixel, not one beside.
TEST(ProposalOverlayScale, FramesLieOnOddScreenPixelsExactly)
{
    QWidget host;
    host.resize(100, 80);
    host.show();
    ASSERT_DOUBLE_EQ(host.devicePixelRatioF(), 2.0);
    QImage picture(200, 160, QImage::Format_RGB32);
    picture.fill(Qt::white);
    auto *overlay = new ProposalOverlay(picture, {{SensitiveCategory::Email, QRect(11, 41, 11, 9), {}}}, qRgb(0, 0, 0),
                                        {}, &host);
    const QImage shown = overlay->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(200, 160));
    const auto red = [&](int x, int y) {
        const QColor c = shown.pixelColor(x, y);
        return c.alpha() > 200 && c.red() > 150 && c.green() < 100;
    };
    // Frame 4 screen pixels wide at scale 2, outside the box 11..21 x 41..49.
    for (int y : {41, 45, 49}) {
        SCOPED_TRACE(y);
        EXPECT_FALSE(red(6, y));
        EXPECT_TRUE(red(7, y));
        EXPECT_TRUE(red(10, y));
        EXPECT_FALSE(red(11, y)) << "the box's first column shows the fill";
        EXPECT_FALSE(red(21, y)) << "the box's last column shows the fill";
        EXPECT_TRUE(red(22, y));
        EXPECT_TRUE(red(25, y));
        EXPECT_FALSE(red(26, y));
    }
    for (int x : {11, 16, 21}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(red(x, 40));
        EXPECT_FALSE(red(x, 41));
        EXPECT_FALSE(red(x, 49));
        EXPECT_TRUE(red(x, 50));
        EXPECT_TRUE(red(x, 53));
        EXPECT_FALSE(red(x, 54));
    }
    overlay->cancel();
}
