#include "PatternImage.h"

#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Every widget of this executable runs at twice the size: a screen pixel is
// half a unit of widget coordinates.  Set before the application starts.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

struct NoShell : ViewShell {
    void commandsChanged() override {}
    void bringToForeground() override {}
};

struct ScaledView {
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    CaptureSession session;
    NoShell shell;
    QWidget host;
    std::unique_ptr<CaptureViewController> view;

    ScaledView()
    {
        host.resize(160, 110); // 320 x 220 screen pixels
        view = std::make_unique<CaptureViewController>(fake.platform, settings, session, &host, shell);
        session.phase = CapturePhase::DesktopView;
        session.CaptureImage = test::pattern(320, 220);
        session.OriginalImage = session.CaptureImage;
        session.History = EditHistory(10, true);
        session.History.addFirstSnapshot(session.CaptureImage);
        view->beginDesktopPicture(QRect(0, 0, 320, 220));
        host.show();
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
