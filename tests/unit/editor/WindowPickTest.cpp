#include "editor/WindowPick.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

WindowList sampleList()
{
    return {
        {{0, 0, 201, 101}, QStringLiteral("Frame")},
        {{10, 10, 61, 41}, QStringLiteral("Button")},
        {{20, 20, 41, 31}, QStringLiteral("Edit")}, // inside Button, enumerated after it
    };
}

CaptureViewState windowView()
{
    CaptureViewState s;
    const WindowGrabLayout g = computeWindowGrabLayout(400, 300, QRect(500, 500, 200, 100));
    beginWindowView(s, g);
    return s;
}

} // namespace

TEST(WindowPick, StrictComparisonsAndLastMatchWins)
{
    const WindowList list = sampleList();
    const QPoint o(100, 50);
    struct Case {
        QPoint p;
        int expected;
    };
    const Case cases[] = {
        {{130, 75}, 2},  // inside all three: the last one
        {{115, 65}, 1},  // Button only
        {{110, 65}, 0},  // on Button's left edge: not inside it
        {{161, 65}, 0},  // on Button's right edge (exclusive bound)
        {{115, 60}, 0},  // on Button's top edge
        {{115, 91}, 0},  // on Button's bottom bound
        {{100, 60}, -1}, // on the window's own left edge
        {{101, 51}, 0},  {{300, 100}, 0}, {{301, 100}, -1}, {{20, 20}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pickWindowEntry(list, o, c.p), c.expected) << c.p.x() << "," << c.p.y();
}

TEST(WindowPick, ChildFramesAndWindowAreaKeepsFrame)
{
    CaptureViewState s = windowView();
    ASSERT_EQ(s.screenPaint.left, 99); // (400 - 201) / 2
    ASSERT_EQ(s.screenPaint.top, 99);  // (300 - 101) / 2
    const WindowList list = sampleList();

    ViewUpdate u = pickWindowAt(s, list, QPoint(99 + 15, 99 + 15));
    EXPECT_TRUE(u.frameChanged);
    EXPECT_TRUE(u.playSound);
    EXPECT_EQ(s.LastPick, 1);
    EXPECT_EQ(s.Shape1.bounds, (FrameRect{109, 109, 51, 31}));
    EXPECT_TRUE(s.selection.PartSelected);
    EXPECT_EQ(s.selection.rect(), QRect(11, 11, 49, 29));
    EXPECT_EQ(s.Shape1.hint, QStringLiteral("Size: 51x31\nName: Button"));

    // The same entry again: nothing happens.
    u = pickWindowAt(s, list, QPoint(99 + 16, 99 + 15));
    EXPECT_FALSE(u.frameChanged);
    EXPECT_FALSE(u.playSound);

    // Back on the window's own area: the frame stays on the child, but it is
    // no longer a part.
    u = pickWindowAt(s, list, QPoint(99 + 150, 99 + 80));
    EXPECT_EQ(s.LastPick, 0);
    EXPECT_EQ(s.Shape1.bounds, (FrameRect{109, 109, 51, 31}));
    EXPECT_FALSE(s.selection.PartSelected);
    EXPECT_EQ(s.Shape1.hint, QStringLiteral("Size: 51x31\nName: Frame"));

    // Outside every entry the last pick is forgotten.
    u = pickWindowAt(s, list, QPoint(5, 5));
    EXPECT_EQ(s.LastPick, -1);
    EXPECT_FALSE(u.frameChanged);
}

TEST(WindowPick, MarginPutsFrameOnTheWholePicture)
{
    CaptureViewState s = windowView();
    pickWindowAt(s, sampleList(), QPoint(99 + 25, 99 + 25));
    ASSERT_TRUE(s.selection.PartSelected);
    windowViewMarginMove(s);
    EXPECT_EQ(s.Shape1.bounds, (FrameRect{99, 99, 201, 101}));
    EXPECT_FALSE(s.selection.PartSelected);
    EXPECT_EQ(s.selection.rect(), QRect(1, 1, 199, 99));
}

TEST(WindowPick, WindowViewIgnoresSelectionRules)
{
    CaptureViewState s = windowView();
    QImage img(201, 101, QImage::Format_RGB32);
    img.fill(0xFF808080u);
    const QImage before = img.copy();
    const Selection sel = s.selection;
    ToolContext ctx;
    viewMouseDown(s, img, {10, 10}, ctx, OutlinePen{});
    EXPECT_EQ(s.PressPoint, QPoint(10, 10));
    EXPECT_TRUE(viewMouseMove(s, img, {50, 50}, ctx, OutlinePen{}).pickWindow);
    viewMouseUp(s, {50, 50}, ctx);
    EXPECT_EQ(s.selection.rect(), sel.rect());
    EXPECT_EQ(img, before);
    EXPECT_TRUE(frameMouseMove(s, {1, 1}, {100, 100}, ctx).pickWindow);
}

TEST(WindowPick, ThrottleStartsOneTimerPerInterval)
{
    WindowPickThrottle t;
    EXPECT_TRUE(t.pointerMoved());
    EXPECT_FALSE(t.pointerMoved());
    EXPECT_FALSE(t.pointerMoved());
    t.timerFired();
    EXPECT_TRUE(t.pointerMoved());
    EXPECT_EQ(WindowPickThrottle::kDelayMs, 50);
}
