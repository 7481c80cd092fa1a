/*
 * Builds the window list of an active-window capture and centres the captured window on the
 * screen. Both work from the target's screen rectangle and add one pixel to its width and height.
 */
#include "document/WindowList.h"

namespace orvex {

namespace {

ACTWINDOWPAR record(const QString &className, WindowBounds b)
{
    ACTWINDOWPAR r;
    r.Bounds = b;
    r.ClassName = className.left(kMaxClassNameLength);
    return r;
}

} // namespace

WindowList buildWindowList(const WindowRecord &target, const QVector<WindowRecord> &children)
{
    WindowList list;
    list.reserve(children.size() + 1);
    const QRect &R = target.bounds;
    // A target at (100, 50) sized 200 x 80 gives entry 0 with Bounds (0, 0, 201, 81).
    list.append(record(target.className, WindowBounds{0, 0, R.width() + 1, R.height() + 1}));
    for (const WindowRecord &c : children) {
        const QRect &b = c.bounds;
        // Under that target, a child at (110, 60) sized 30 x 20 has right 140 and bottom 80, and
        // gets (10, 10, 41, 31).
        const int right = b.x() + b.width(), bottom = b.y() + b.height();
        list.append(
            record(c.className, WindowBounds{b.x() - R.x(), b.y() - R.y(), right - R.x() + 1, bottom - R.y() + 1}));
    }
    return list;
}

WindowGrabLayout computeWindowGrabLayout(int screenWidth, int workAreaHeight, const QRect &target, QPoint frameTopLeft)
{
    WindowGrabLayout g;
    const int w = target.width(), h = target.height();
    // A window wider than the screen makes this negative, and floorHalf rounds it down: 800 - 1001
    // = -201 gives X = -101.
    g.X = floorHalf(screenWidth - (w + 1));
    if (workAreaHeight < h) {
        g.Y = 0;
        g.mainWindow = QRect(0, 0, screenWidth, h + 1);
    } else {
        g.Y = floorHalf(workAreaHeight - (h + 1));
        g.mainWindow = QRect(0, 0, screenWidth, workAreaHeight);
    }
    g.viewSize = QSize(w + 1, h + 1);
    // The press point is the frame's position relative to the view, read
    // before the frame moves onto the view.
    g.pressPoint = frameTopLeft - QPoint(g.X, g.Y);
    g.frame = QRect(g.X, g.Y, w + 1, h + 1);
    g.selectionLeft = 1;
    g.selectionTop = 1;
    g.selectionRight = w;
    g.selectionBottom = h;
    return g;
}

} // namespace orvex
