// The depository's thumbnails and the rotate window's result at scale 2:
// one picture pixel to one device pixel, and clicks between device pixels
// land on the slot under them.

#include "widgets/FakePictureOutputs.h"
#include "widgets/FakeShellPort.h"

#include "depository/DepositForm.h"
#include "depository/DepositoryController.h"
#include "effects/RotateController.h"
#include "effects/RotateForm.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

struct QuietShell : test::FakeMarkers<DepositoryShell> {
    bool captureShownOrPicking() const override { return true; }
    void UnregisterHotKeys() override {}
    void RegisterHotKeys() override {}
    void clipboardChanged() override {}
    void emptyFloatingPicture() override {}
};

// Each pixel names its place: red = x, green = y.
QImage places(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 200));
    return img;
}

} // namespace

TEST(DepositoryScale, ThumbnailsAreSharpAndClicksFindTheirSlot)
{
    ASSERT_TRUE(kScaled);
    Settings settings;
    test::FakePictureOutputs outputs;
    QuietShell shell;
    TDepositForm form;
    DepositoryController c(settings, outputs, shell, QGuiApplication::clipboard(), form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.devicePixelRatio(), 2);
    const ThumbnailGeometry &g = c.store().geometry();
    c.DepositImage(places(100, 50));
    c.DepositImage(places(100, 50));
    // The thumbnail box has twice the pixels, so the small picture is drawn
    // as it is, centred in them.
    const QImage &thumb = c.store().thumbnail(0);
    EXPECT_EQ(thumb.size(), g.box() * 2);
    EXPECT_EQ(thumb.devicePixelRatio(), 2);
    const QPoint at((g.box().width() * 2 - 100) / 2, (g.box().height() * 2 - 50) / 2);
    EXPECT_EQ(thumb.pixelColor(at), QColor(0, 0, 200));
    EXPECT_EQ(thumb.pixelColor(at + QPoint(37, 21)), QColor(37, 21, 200));

    // On the screen: one picture pixel to one device pixel.
    form.ScrollBox1->ensureVisible(0, 0, 0, 0);
    const QRect picture = form.Strip->pictureRect(0);
    const QImage shown = form.Strip->grab(picture).toImage();
    EXPECT_EQ(shown.pixelColor(at + QPoint(37, 21)), QColor(37, 21, 200));

    // A click at an odd device pixel (a half unit) inside the first picture.
    QWidget *strip = form.Strip;
    const QPointF half = QPointF(picture.center()) + QPointF(0.5, 0.5);
    QMouseEvent press(QEvent::MouseButtonPress, half, strip->mapToGlobal(half), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, half, strip->mapToGlobal(half), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    QApplication::sendEvent(strip, &release);
    EXPECT_EQ(c.store().selected(), 0);
    QGuiApplication::clipboard()->clear();
}

TEST(DepositoryScale, TheRotateWindowShowsTheResultPixelForPixel)
{
    ASSERT_TRUE(kScaled);
    Settings settings;
    test::FakePictureOutputs outputs;
    TRotateForm form;
    RotateController c(settings, outputs, form);
    c.open([] { return places(101, 51); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // An odd size takes whole units: 101 pixels are 51 units.
    EXPECT_EQ(form.PaintBox1->size(), QSize(51, 26));
    const QImage shown = form.PaintBox1->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 200));
    EXPECT_EQ(shown.pixelColor(100, 50), QColor(100, 50, 200));
    EXPECT_EQ(shown.pixelColor(57, 13), QColor(57, 13, 200));
    form.hide();
}
