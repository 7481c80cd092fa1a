#include "PatternImage.h"

#include "base/Settings.h"
#include "hunter/HunterFrame.h"
#include "hunter/HunterGeometry.h"
#include "hunter/HunterText.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

TEST(HunterGeometry, ScaleListAndTable)
{
    EXPECT_EQ(hunterScaleItems(), (QStringList{"100%", "200%", "300%", "400%", "500%", "600%", "700%", "800%", "1000%",
                                               "1200%", "1400%", "1600%", "2000%", "2400%", "3000%"}));
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 30};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(hunterScale(i), expected[i]) << i;
    EXPECT_EQ(hunterScale(-1), 1);
    EXPECT_EQ(hunterScale(15), 1);
}

TEST(HunterGeometry, CentreHalfExtentsMarkerAndSource)
{
    struct Case {
        QSize view;
        int index;
        int s, cx, cy, hx, hy;
        QRect marker;
        QRect source; // around the pointer at (500, 400)
    };
    const Case cases[] = {
        // 100% on 200 x 160: the area is shown unscaled, the marker is one pixel.
        {{200, 160}, 0, 1, 100, 80, 100, 80, {100, 80, 1, 1}, {400, 320, 200, 160}},
        // 3000% on 200 x 160: a 6 x 4 area fills the view.
        {{200, 160}, 14, 30, 100, 80, 3, 2, {85, 65, 30, 30}, {497, 398, 6, 4}},
        // Odd sizes: halves rounded down, and an odd side's marker.
        {{201, 161}, 3, 4, 100, 80, 25, 20, {98, 78, 4, 4}, {475, 380, 50, 40}},
        {{145, 99}, 6, 7, 72, 49, 10, 7, {69, 46, 7, 7}, {490, 393, 20, 14}},
        // Narrower than one enlarged pixel: still the pixel under the pointer.
        {{40, 30}, 14, 30, 20, 15, 0, 0, {5, 0, 30, 30}, {500, 400, 1, 1}},
        {{0, 0}, 0, 1, 0, 0, 0, 0, {0, 0, 1, 1}, {500, 400, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.width() << "x" << c.view.height() << " @" << c.index);
        const HunterGeometry g = HunterGeometry::forView(c.view, hunterScale(c.index));
        EXPECT_EQ(g.s, c.s);
        EXPECT_EQ(g.cx, c.cx);
        EXPECT_EQ(g.cy, c.cy);
        EXPECT_EQ(g.hx, c.hx);
        EXPECT_EQ(g.hy, c.hy);
        EXPECT_EQ(g.marker(), c.marker);
        EXPECT_EQ(g.sourceRect(QPoint(500, 400)), c.source);
    }
    // The cursor's hot spot lands on the centre.
    EXPECT_EQ(HunterGeometry::forView({200, 160}, 30).cursorAt(QPoint(4, 8)), QPoint(96, 72));
}

TEST(HunterText, ModifierTexts)
{
    const char *const expected[] = {"",       "Alt+",       "Ctrl+",       "Alt+Ctrl+",
                                    "Shift+", "Alt+Shift+", "Ctrl+Shift+", "Alt+Ctrl+Shift+"};
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(hunterModifierText(m), QString::fromLatin1(expected[m])) << m;
    EXPECT_EQ(hunterModifierText(-1), QString());
    EXPECT_EQ(hunterModifierText(8), QString());
}

TEST(HunterText, FinishKeyCaptionsAndRefusal)
{
    Settings s;
    HunterFinishKey key = hunterFinishKey(s);
    EXPECT_EQ(key.key, 'H');
    EXPECT_EQ(key.modifiers, 2u);
    EXPECT_EQ(hunterCaptionHunting(key), QStringLiteral("Hunter - to finish Ctrl+H"));
    EXPECT_EQ(hunterCaptionMouse(), QStringLiteral("Hunter - Up button to finish"));
    EXPECT_EQ(hunterCaption(), QStringLiteral("Hunter"));

    // The same combination as the send-to-file key.
    s.HotKeyName[3] = QStringLiteral("F");
    key = hunterFinishKey(s);
    EXPECT_EQ(hunterRefusalMessage(key),
              QStringLiteral("Ctrl+F hot key was not registered in system. Try set another one via the Options item."));

    s.HotKeyName[3] = QStringLiteral("Q");
    s.HotKeyModifiers[3] = 7;
    key = hunterFinishKey(s);
    EXPECT_EQ(key.key, 'Q');
    EXPECT_EQ(key.modifiers, 7u);
    EXPECT_EQ(hunterCaptionHunting(key), QStringLiteral("Hunter - to finish Alt+Ctrl+Shift+Q"));

    // No usable letter: nothing to register (the caller reports it).
    for (const char *name : {"", "h", "7"}) {
        s.HotKeyName[3] = QString::fromLatin1(name);
        EXPECT_EQ(hunterFinishKey(s).key, 0) << name;
    }
    EXPECT_EQ(hunterSizeText(200, 160), QStringLiteral("200 x 160"));
}

QImage solid(QSize size, QRgb colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

TEST(HunterFrame, StretchTakesThePixelEachPositionFallsIn)
{
    // 6 x 4 screen pixels on 200 x 160 (3000%), and the unscaled case.
    for (QSize sourceSize : {QSize(6, 4), QSize(200, 160), QSize(199, 159), QSize(1, 1)}) {
        SCOPED_TRACE(testing::Message() << sourceSize.width() << "x" << sourceSize.height());
        const QImage source = test::pattern(sourceSize.width(), sourceSize.height());
        QImage target = solid({200, 160}, 0);
        StretchColumns columns;
        stretchNearest(source, target, columns);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(test::at(target, x, y),
                          test::patternAt(x * sourceSize.width() / 200, y * sourceSize.height() / 160))
                    << x << "," << y;
    }
    // The pointer's pixel (the fourth of six) starts at the view's centre.
    QImage target = solid({200, 160}, 0);
    StretchColumns columns;
    stretchNearest(test::pattern(6, 4), target, columns);
    EXPECT_EQ(test::at(target, 99, 80), test::patternAt(2, 2));
    EXPECT_EQ(test::at(target, 100, 80), test::patternAt(3, 2));
    EXPECT_EQ(test::at(target, 100, 79), test::patternAt(3, 1));
    // The same columns serve another source of another width.
    stretchNearest(test::pattern(50, 40), target, columns);
    EXPECT_EQ(test::at(target, 199, 159), test::patternAt(49, 39));
    EXPECT_EQ(test::at(target, 4, 4), test::patternAt(1, 1));
}

TEST(HunterFrame, GrabsStretchesAndDrawsTheCursor)
{
    HunterFrame frame;
    frame.clear({200, 160}, 0xC0C0C0);
    EXPECT_EQ(frame.view(), solid({200, 160}, 0xC0C0C0));

    // Same size: the copy goes straight into the view bitmap.
    QImage &direct = frame.grabBuffer({200, 160});
    EXPECT_EQ(&direct, &frame.view());
    direct = test::pattern(200, 160);
    frame.showGrab();
    EXPECT_EQ(frame.view(), test::pattern(200, 160));

    QImage &buffer = frame.grabBuffer({6, 4});
    buffer = test::pattern(6, 4);
    frame.showGrab();
    EXPECT_EQ(test::at(frame.view(), 0, 0), test::patternAt(0, 0));
    EXPECT_EQ(test::at(frame.view(), 199, 159), test::patternAt(5, 3));

    // A cursor with a transparent corner: only its opaque pixels land.
    QImage cursor(4, 4, QImage::Format_ARGB32_Premultiplied);
    cursor.fill(0xFFFF0000);
    cursor.setPixel(0, 0, 0);
    frame.drawCursor(cursor, QPoint(98, 77));
    EXPECT_EQ(test::at(frame.view(), 98, 77), test::patternAt(98 * 6 / 200, 77 * 4 / 160));
    EXPECT_EQ(test::at(frame.view(), 99, 77), 0xFFFF0000u);
    EXPECT_EQ(test::at(frame.view(), 101, 80), 0xFFFF0000u);
    EXPECT_EQ(test::at(frame.view(), 102, 80), test::patternAt(102 * 6 / 200, 80 * 4 / 160));

    // What the view shows: the bitmap, and the window's colour where the view
    // grew past it; cut where it shrank.
    const QImage grown = frame.picture({210, 165}, 0x123456);
    EXPECT_EQ(grown.copy(0, 0, 200, 160), frame.view());
    EXPECT_EQ(test::at(grown, 205, 10), 0xFF123456u);
    EXPECT_EQ(test::at(grown, 10, 162), 0xFF123456u);
    EXPECT_EQ(frame.picture({50, 40}, 0), frame.view().copy(0, 0, 50, 40));
    EXPECT_EQ(frame.picture({200, 160}, 0), frame.view());
    EXPECT_EQ(frame.picture({200, 160}, 0).format(), QImage::Format_RGB32);

    // fit keeps the picture at the top left as the view changes its size.
    const QImage before = frame.view();
    frame.fit({200, 160}, 0);
    EXPECT_EQ(frame.view(), before);
    frame.fit({210, 165}, 0x123456);
    EXPECT_EQ(frame.view(), grown);
    frame.fit({100, 80}, 0);
    EXPECT_EQ(frame.view(), before.copy(0, 0, 100, 80));
}

} // namespace
