/*
 * Checks the X11 window tree and screen grabber against a live display whose window manager is
 * icewm. The first test finds the taskbar and checks that the work area leaves it out. The second
 * builds native child widgets and expects them listed parents first and bottom to top, with hidden
 * windows dropped and bounds clipped to their parent. The third expects another program's active
 * window to be its frame, with the client inside it. Mapping, raising and activation reach the
 * window manager asynchronously, so the tests poll with waitFor before reading the tree.
 */
#include "DesktopTestUtil.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/X11WindowTree.h"
#include "platform/x11/XConnection.h"

#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvex;
using orvex::test::rootPosition;
using orvex::test::runTool;
using orvex::test::waitFor;

namespace {

TEST(WindowTreeTest, WorkAreaLeavesOutTheTaskbar)
{
    // The connection can be empty, and the assertion stops the test there before the grabber or
    // tree uses it.
    const std::shared_ptr<x11::XConnection> x = x11::XConnection::fromApplication();
    ASSERT_TRUE(x);
    X11ScreenGrabber screen(x);
    X11WindowTree windows(x);
    const QSize size = screen.screenSize();
    EXPECT_EQ(screen.bitsPerPixel(), 32);

    const std::optional<NativeWindow> bar = windows.taskbarWindow();
    ASSERT_TRUE(bar);
    const std::optional<QRect> barRect = windows.windowRect(*bar);
    ASSERT_TRUE(barRect);
    // icewm's taskbar: the full width along the bottom edge.
    EXPECT_EQ(barRect->width(), size.width());
    // QRect::bottom() is top + height - 1, so on a 1024-row screen a bar touching the lower edge
    // has bottom() 1023.
    EXPECT_EQ(barRect->bottom(), size.height() - 1);
    EXPECT_GT(barRect->height(), 0);
    // The work area must be the screen less exactly the bar's rows at the bottom: a 1024-row
    // screen with a 30-row bar gives QRect(0, 0, width, 994).
    EXPECT_EQ(screen.workArea(), QRect(0, 0, size.width(), size.height() - barRect->height()));

    const QVector<WindowInfo> tree = windows.windowTree(*bar);
    // The bar's own tree must hold a window whose WM_CLASS class is TaskBar, which ties the window
    // found to the taskbar and not to some other full-width window.
    EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const WindowInfo &w) { return w.className == "TaskBar"; }));
}

// A window of ours with native children: the order a user picking controls
// relies on (the last listed window containing a point is the one on top),
// hidden windows left out, bounds cut to what the parent shows.
TEST(WindowTreeTest, WindowTreeListsVisibleWindowsParentsFirstBottomToTop)
{
    QWidget top;
    top.setWindowTitle("orvex tree");
    top.setGeometry(420, 380, 320, 220);
    auto native = [&](QWidget *parent, QRect r) {
        auto *w = new QWidget(parent);
        // Each child gets an X window of its own only with this attribute; without it the tree
        // would hold top alone and the order and clipping checks would have nothing to test.
        w->setAttribute(Qt::WA_NativeWindow);
        w->setAutoFillBackground(true);
        w->setGeometry(r);
        return w;
    };
    QWidget *a = native(&top, QRect(10, 10, 150, 100));
    // a covers x 10..159 of top, and a1 starts at 140 in a, so only its first 10 columns fall
    // inside a.
    QWidget *a1 = native(a, QRect(140, 5, 40, 40)); // sticks out of a on the right
    QWidget *b = native(&top, QRect(100, 50, 150, 100));
    // The window exists but is never mapped, so the tree must leave it out.
    QWidget *hidden = native(&top, QRect(0, 0, 30, 30));
    hidden->hide();
    top.show();
    // Raising b after show stacks it above a, so bottom-to-top order puts b after a and a1.
    b->raise();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));

    const std::shared_ptr<x11::XConnection> x = x11::XConnection::fromApplication();
    ASSERT_TRUE(x);
    X11WindowTree windows(x);
    std::optional<NativeWindow> frame;
    // The window manager's active window can lag behind Qt's activation; polling ends once the
    // active frame's tree holds top's window.
    ASSERT_TRUE(waitFor([&] {
        frame = windows.activeWindow();
        if (!frame)
            return false;
        const QVector<WindowInfo> t = windows.windowTree(*frame);
        return std::any_of(t.begin(), t.end(), [&](const WindowInfo &w) { return w.id == top.winId(); });
    }));

    const QVector<WindowInfo> tree = windows.windowTree(*frame);
    ASSERT_FALSE(tree.isEmpty());
    EXPECT_EQ(tree.first().id, *frame);
    EXPECT_EQ(tree.first().bounds, windows.windowRect(*frame));

    QVector<NativeWindow> ours;
    QMap<WId, QRect> bounds;
    for (const WindowInfo &w : tree) {
        // This holds only if each child's bounds are cut to what its parents show, as a1's
        // overhang is.
        EXPECT_TRUE(tree.first().bounds.contains(w.bounds));
        if (w.id == top.winId() || w.id == a->winId() || w.id == a1->winId() || w.id == b->winId() ||
            w.id == hidden->winId()) {
            ours << w.id;
            bounds[w.id] = w.bounds;
        }
    }
    // hidden is absent, a1 follows its parent a, and the raised b comes last.
    EXPECT_EQ(ours, (QVector<NativeWindow>{NativeWindow(top.winId()), NativeWindow(a->winId()),
                                           NativeWindow(a1->winId()), NativeWindow(b->winId())}));

    const QPoint origin = rootPosition(*x, top.winId());
    EXPECT_EQ(bounds[top.winId()], QRect(origin, top.size()));
    EXPECT_EQ(bounds[a->winId()], QRect(origin + QPoint(10, 10), QSize(150, 100)));
    // origin + (10 + 140, 10 + 5) gives (150, 15); a's right edge at 160 leaves 10 of a1's 40
    // columns.
    EXPECT_EQ(bounds[a1->winId()], QRect(origin + QPoint(150, 15), QSize(10, 40)));
    // b ends at 250 x 200, inside top's 320 x 220, so it keeps its full size.
    EXPECT_EQ(bounds[b->winId()], QRect(origin + QPoint(100, 50), QSize(150, 100)));
}

// Another program's window: the active window is its frame (decorations
// included), and the class names come from WM_CLASS.
TEST(WindowTreeTest, ActiveWindowIsTheFrameOfAnotherProgram)
{
    QProcess term;
    // The class option sets the WM_CLASS class that client() searches for.
    term.start("xterm", {"-class", "OrvexTestTerm", "-geometry", "40x8+600+120"});
    ASSERT_TRUE(term.waitForStarted());
    // Both sync options make xdotool wait until the window exists and is active before the tree is
    // read.
    runTool("xdotool", {"search", "--sync", "--class", "OrvexTestTerm", "windowactivate", "--sync"});

    const std::shared_ptr<x11::XConnection> x = x11::XConnection::fromApplication();
    ASSERT_TRUE(x);
    X11WindowTree windows(x);
    std::optional<NativeWindow> frame;
    QVector<WindowInfo> tree;
    // The search runs on the current tree at each call, so it stays valid after the poll assigns
    // tree again.
    const auto client = [&] {
        return std::find_if(tree.begin(), tree.end(),
                            [](const WindowInfo &w) { return w.className == "OrvexTestTerm"; });
    };
    // EXPECT and not ASSERT, so that xterm is still terminated when the wait fails.
    EXPECT_TRUE(waitFor([&] {
        frame = windows.activeWindow();
        tree = frame ? windows.windowTree(*frame) : QVector<WindowInfo>();
        return client() != tree.end();
    }));
    // The frame's rectangle must be read while xterm still runs, because terminating it removes
    // the frame.
    const std::optional<QRect> frameRect = frame ? windows.windowRect(*frame) : std::nullopt;
    term.terminate();
    term.waitForFinished();
    ASSERT_TRUE(frameRect);
    ASSERT_NE(client(), tree.end());

    EXPECT_EQ(tree.first().bounds, *frameRect);
    const WindowInfo &term0 = *client();
    // The client is not the first entry, because the frame that wraps it comes first.
    EXPECT_NE(client(), tree.begin());
    EXPECT_TRUE(frameRect->contains(term0.bounds));
    EXPECT_NE(*frameRect, term0.bounds); // the frame adds a title bar
    // xterm's text area is a child of its client window, listed after it.
    EXPECT_TRUE(std::any_of(client() + 1, tree.end(), [&](const WindowInfo &w) {
        return w.className.isEmpty() && term0.bounds.contains(w.bounds);
    }));
}

} // namespace
