/*
 * Checks the capture helpers as pure functions on QImage: flipImage's mirror modes, and drawing
 * the cursor into a screenshot and its copy. It also covers the centring arithmetic for grabbing
 * one window, the window list built from a target and its children, the countdown tick and its
 * icon, and the areas copied when sending to a file. Expected pixels come from test::pattern, so a
 * moved pixel shows up as a mismatch at a reported x, y.
 */
#include "PatternImage.h"
#include "capture/CaptureEngine.h"
#include "document/WindowList.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

using test::at;
using test::pattern;
using test::patternAt;

// An opaque 3 x 2 cursor picture (a red block with a transparent corner).
IconImage smallCursor()
{
    QImage argb(3, 2, QImage::Format_ARGB32_Premultiplied);
    argb.fill(0xFFFF0000u);
    argb.setPixel(2, 1, 0x00000000u);
    // The drawing position comes from the hot spot passed to the capture call, as the (8, 16)
    // below shows.
    return iconFromArgb(argb, QPoint(1, 1));
}

} // namespace

TEST(Flip, ModesAreExactMirrors)
{
    const int w = 7, h = 4; // odd width: the middle column stays put
    const QImage src = pattern(w, h);
    // Mode 1 mirrors left-right, 2 top-bottom and 3 both; mode 4 is neither and must leave the
    // picture unchanged.
    for (int mode = 0; mode <= 4; ++mode) {
        QImage img = src.copy();
        flipImage(img, mode);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool hz = mode == 1 || mode == 3, vt = mode == 2 || mode == 3;
                // On a mirrored axis x maps to w - 1 - x: with w = 7, column 0 takes source column
                // 6, and column 3 stays.
                const int sx = hz ? w - 1 - x : x, sy = vt ? h - 1 - y : y;
                ASSERT_EQ(at(img, x, y), patternAt(sx, sy)) << "mode " << mode << " at " << x << "," << y;
            }
        }
    }
    // Even height and any 32-bit format.
    QImage argb = pattern(4, 6).convertToFormat(QImage::Format_ARGB32);
    flipImage(argb, 2);
    EXPECT_EQ(argb, pattern(4, 6).convertToFormat(QImage::Format_ARGB32).mirrored(false, true));
}

TEST(DesktopCapture, CursorIsDrawnWhereThePointerReallyWas)
{
    const IconImage cursor = smallCursor();
    for (int mode = 0; mode <= 3; ++mode) {
        QImage screen = pattern(40, 30);
        QImage mirrored = screen.copy();
        // The cursor is drawn after mirroring and is not mirrored itself, so the expected picture
        // is the flipped screen with an upright cursor.
        flipImage(mirrored, mode);
        DesktopCapture c = prepareDesktopCapture(screen, mode, &cursor, QPoint(10, 20), QPoint(2, 4));
        ASSERT_EQ(c.CaptureImage.size(), QSize(40, 30));
        // Top-left at pointer - hot spot = (8, 16), whatever the mirror.
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The 3 x 2 cursor starts at (8, 16), covering columns 8..10 and rows 16..17
                // except its transparent pixel at (10, 17).
                const bool ink = x >= 8 && x < 11 && y >= 16 && y < 18 && !(x == 10 && y == 17);
                ASSERT_EQ(at(c.CaptureImage, x, y), ink ? 0xFFFF0000u : at(mirrored, x, y))
                    << "mode " << mode << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(c.OriginalImage, c.CaptureImage);
        // Drawing on the picture never reaches the original.
        const QImage before = c.OriginalImage.copy();
        // Writing through scanLine makes CaptureImage hold its own pixels; OriginalImage must not
        // change with it.
        reinterpret_cast<QRgb *>(c.CaptureImage.scanLine(0))[0] = 0xFF123456u;
        EXPECT_EQ(c.OriginalImage, before);
    }
    // Without a cursor: only the mirror.
    const DesktopCapture plain = prepareDesktopCapture(pattern(5, 5), 3, nullptr, {}, {});
    EXPECT_EQ(plain.CaptureImage, pattern(5, 5).mirrored(true, true));
}

TEST(DesktopCapture, CursorAtTheEdgeIsCutAndCopiedToTheOriginal)
{
    QImage cap = pattern(10, 10);
    QImage orig = cap.copy();
    // Pointer (0, 0) minus hot spot (1, 1) puts the cursor at (-1, -1). Only its columns 1..2 and
    // row 1 fall inside, which gives the 2 x 1 area at the origin.
    const QRect area = drawCursorIntoCapture(cap, orig, smallCursor(), QPoint(0, 0), QPoint(1, 1));
    EXPECT_EQ(area, QRect(0, 0, 2, 1));
    // Only the cursor's bottom row shows: red, then its transparent corner.
    EXPECT_EQ(at(cap, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(cap, 1, 0), patternAt(1, 0));
    EXPECT_EQ(at(cap, 0, 1), patternAt(0, 1));
    // The visible part is drawn into orig as well, so the two images match.
    EXPECT_EQ(cap, orig);
    // A cursor wholly off the image changes nothing and returns an empty area.
    EXPECT_TRUE(drawCursorIntoCapture(cap, orig, smallCursor(), QPoint(50, 50), QPoint()).isEmpty());
}

TEST(WindowGrab, OffsetsCentreTheWindow)
{
    struct Case {
        int screenW, workH;
        QRect target;
        int x, y, winH;
    };
    // The view is the target plus one pixel each way, and X and Y are half the leftover space
    // rounded down. In the third case that is (1600 - 495) / 2 = 552 and (874 - 346) / 2 = 264.
    const Case cases[] = {
        // 10 pixels wider than the screen: (1600 - 1611) / 2 rounded down.
        {1600, 874, QRect(-5, 100, 1610, 300), -6, 286, 874},
        // Taller than the work area: starts at the top, the window h + 1 high.
        {1600, 874, QRect(0, 0, 800, 900), 399, 0, 901},
        {1600, 874, QRect(200, 100, 494, 345), 552, 264, 874},
        // Exactly as high as the work area: one row above the top.
        {1600, 874, QRect(0, 0, 100, 874), 749, -1, 874},
    };
    for (const Case &c : cases) {
        const WindowGrabLayout g = computeWindowGrabLayout(c.screenW, c.workH, c.target);
        EXPECT_EQ(g.X, c.x);
        EXPECT_EQ(g.Y, c.y);
        EXPECT_EQ(g.mainWindow, QRect(0, 0, c.screenW, c.winH));
        EXPECT_EQ(g.viewSize, QSize(c.target.width() + 1, c.target.height() + 1));
        EXPECT_EQ(g.pressPoint, QPoint(-c.x, -c.y));
        EXPECT_EQ(g.frame, QRect(c.x, c.y, c.target.width() + 1, c.target.height() + 1));
        // The selection is inset by one pixel: left and top are 1, while right and bottom equal
        // the target's width and height.
        EXPECT_EQ(QRect(QPoint(g.selectionLeft, g.selectionTop), QPoint(g.selectionRight - 1, g.selectionBottom - 1)),
                  QRect(1, 1, c.target.width() - 1, c.target.height() - 1));
    }
}

TEST(WindowGrab, ListHasTheTargetFirstThenChildrenInOrder)
{
    const WindowRecord target{QStringLiteral("Frame"), QRect(100, 50, 494, 345)};
    const QVector<WindowRecord> children = {
        {QStringLiteral("Container"), QRect(105, 74, 484, 316)},
        {QStringLiteral("XTerm"), QRect(105, 74, 484, 316)},
        {QString(QChar('c')).repeated(100), QRect(90, 40, 10, 5)}, // sticks out of the target
    };
    const WindowList list = buildWindowList(target, children);
    ASSERT_EQ(list.size(), 4);
    // Bounds are relative to the target's top-left, with right = left + width + 1. Container at
    // (105, 74), 484 x 316, gives {5, 24, 490, 341}.
    EXPECT_EQ(list[0], (ACTWINDOWPAR{{0, 0, 495, 346}, QStringLiteral("Frame")}));
    EXPECT_EQ(list[1], (ACTWINDOWPAR{{5, 24, 490, 341}, QStringLiteral("Container")}));
    EXPECT_EQ(list[2].ClassName, QStringLiteral("XTerm"));
    // The last child starts left of and above the target, so its bounds go negative, and its
    // 100-character name is cut to kMaxClassNameLength.
    EXPECT_EQ(list[3].Bounds, (WindowBounds{-10, -10, 1, -4}));
    EXPECT_EQ(list[3].ClassName.size(), kMaxClassNameLength);

    // With no children, the list holds only the target.
    EXPECT_EQ(buildWindowList(target, {}).size(), 1);
}

TEST(Countdown, ThreeSecondsShowThreeTwoOneThenCapture)
{
    const int delay = 3;
    int value = delay; // the command shows 3 at once
    // Each tick lowers the shown number by one. The tick that reaches 0 reports finished and
    // resets value to delay for the next countdown.
    CountdownStep s = countdownTick(value, delay);
    EXPECT_EQ(s.shown, 2);
    EXPECT_FALSE(s.finished);
    s = countdownTick(value, delay);
    EXPECT_EQ(s.shown, 1);
    EXPECT_FALSE(s.finished);
    s = countdownTick(value, delay);
    EXPECT_EQ(s.shown, 0);
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(value, delay);
}

TEST(Countdown, IconShowsTheNumberCentred)
{
    QImage base(16, 16, QImage::Format_ARGB32);
    base.fill(0xFF3050A0u);
    // The bounding box of every pixel of one exact colour; it is empty when none match.
    auto inkBox = [&](const QImage &img, quint32 colour) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == colour)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QImage one = countdownIconPicture(base, 3);
    ASSERT_EQ(one.size(), base.size());
    const QRect white = inkBox(one, 0xFFFFFFFFu);
    ASSERT_FALSE(white.isEmpty());
    // Centred: equal margins, up to the odd pixel.
    EXPECT_LE(std::abs(white.left() - (15 - white.right())), 1);
    EXPECT_LE(std::abs(white.top() - (15 - white.bottom())), 1);
    // The outline surrounds the digit; the rest of the icon is untouched.
    EXPECT_TRUE(inkBox(one, 0xFF000000u).contains(white));
    EXPECT_EQ(one.pixel(0, 0), 0xFF3050A0u);

    // Two digits must spread wider than one, and a different digit must change the picture.
    const QImage two = countdownIconPicture(base, 88);
    EXPECT_GT(inkBox(two, 0xFFFFFFFFu).width(), white.width());
    EXPECT_NE(countdownIconPicture(base, 8), one);
    // A larger icon gets larger digits.
    QImage big(32, 32, QImage::Format_ARGB32);
    // The 32-pixel icon starts transparent, yet its digits must still come out taller than on the
    // 16-pixel one.
    big.fill(0);
    EXPECT_GT(inkBox(countdownIconPicture(big, 3), 0xFFFFFFFFu).height(), white.height());
}

TEST(SendToFile, CopiedAreaLeavesTheTaskbarOutUnlessAWindowOrTheTaskbarIsWanted)
{
    const QSize screen(1280, 1024);
    const struct {
        bool window, taskbar;
        QRect expected;
    } cases[] = {
        {false, false, QRect(0, 0, 1280, 994)},
        {false, true, QRect(0, 0, 1280, 1024)},
        {true, false, QRect(0, 0, 1280, 1024)},
        {true, true, QRect(0, 0, 1280, 1024)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sendCopiedArea(screen, 994, c.window, c.taskbar), c.expected) << c.window << c.taskbar;

    Settings s;
    s.PartLeft = 10;
    s.PartTop = 20;
    s.PartRight = 110;
    s.PartBottom = 70;
    // PartRight and PartBottom are exclusive: width 110 - 10 = 100 and height 70 - 20 = 50.
    EXPECT_EQ(sendPartRect(s), QRect(10, 20, 100, 50));
    s.PartRight = 5;
    EXPECT_TRUE(sendPartRect(s).isEmpty()) << "edges the wrong way round make an empty part";
}
