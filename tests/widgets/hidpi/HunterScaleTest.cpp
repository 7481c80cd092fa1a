#include "PatternImage.h"
#include "widgets/FakePictureOutputs.h"

#include "hunter/HunterController.h"
#include "hunter/HunterForm.h"
#include "platform/fake/FakePlatform.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Every widget of this executable runs at twice the size (set before the
// application starts).
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

TEST(HunterScale, ScreenPixelsBecomeBlocksOfDevicePixels)
{
    ASSERT_TRUE(kScaled);
    FakePlatform fake = makeFakePlatform();
    fake.screen->screen = test::pattern(800, 600);
    fake.cursor->pos = QPoint(401, 299);
    Settings settings;
    settings.HunterWidth = 211; // odd sizes: odd device coordinates everywhere
    settings.HunterHeight = 277;
    test::FakePictureOutputs outputs;
    THunterForm form;
    HunterController hunter(*fake.screen, *fake.cursor, *fake.hotKeys, settings, outputs, form);
    hunter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.devicePixelRatioF(), 2.0);
    form.ComboBox1->setCurrentIndex(3); // 400%

    const QSize view = form.PaintHunter->pixelSize();
    EXPECT_EQ(view, form.PaintHunter->size() * 2);
    const HunterGeometry g = hunter.geometry();
    EXPECT_EQ(g, HunterGeometry::forView(view, 4));

    QTest::mouseClick(form.ButCapture, Qt::LeftButton);
    QElapsedTimer t;
    t.start();
    while (fake.screen->grabCalls < 2 && t.elapsed() < 3000)
        QTest::qWait(10);
    QTest::mouseClick(form.ButCapture, Qt::LeftButton);

    // Each screen pixel is a 4 x 4 block of device pixels: the view shows
    // 4 times as much screen per unit as at scale 1.
    const QImage &bitmap = hunter.viewBitmap();
    ASSERT_EQ(bitmap.size(), view);
    const QRect source = g.sourceRect(fake.cursor->pos);
    EXPECT_EQ(source.size(), QSize(2 * (view.width() / 2 / 4), 2 * (view.height() / 2 / 4)));
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) {
            const QPoint at = source.topLeft() +
                              QPoint(x * source.width() / view.width(), y * source.height() / view.height());
            ASSERT_EQ(test::at(bitmap, x, y), test::patternAt(at.x(), at.y())) << x << "," << y;
        }

    // On the screen: the bitmap one to one in device pixels, the marker
    // (4 x 4 device pixels around the centre) inverted over it.
    const QImage shown = form.PaintHunter->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), view);
    const QRect marker = g.marker();
    EXPECT_EQ(marker.size(), QSize(4, 4));
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) {
            const bool outline = marker.contains(x, y) && !marker.adjusted(1, 1, -1, -1).contains(x, y);
            const quint32 want = outline ? (test::at(bitmap, x, y) ^ 0x00FFFFFFu) : test::at(bitmap, x, y);
            ASSERT_EQ(test::at(shown, x, y) & 0xFFFFFFu, want & 0xFFFFFFu) << x << "," << y;
        }

    // What leaves the window is the bitmap, at its full device size.
    QTest::mouseClick(form.ButCopy, Qt::LeftButton);
    ASSERT_TRUE(outputs.ways().contains(QStringLiteral("copy")));
    ASSERT_EQ(outputs.last().way, QStringLiteral("copy"));
    EXPECT_EQ(outputs.last().picture.convertToFormat(QImage::Format_RGB32), bitmap);
    form.close();
}

} // namespace
