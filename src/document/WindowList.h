#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace orvex {

// Left, top, right, bottom as the capture records them: right and bottom one
// past the window's own right and bottom edges.
struct WindowBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const WindowBounds &) const = default;
};

// One window of an active-window capture.
struct ACTWINDOWPAR {
    WindowBounds Bounds; // relative to the captured window's top-left corner
    QString ClassName;   // at most kMaxClassNameLength characters

    bool operator==(const ACTWINDOWPAR &) const = default;
};

using WindowList = QVector<ACTWINDOWPAR>;

constexpr int kMaxClassNameLength = 79;

// A window as the platform reports it: its class name and its outer
// rectangle in screen coordinates (x, y, width, height).
struct WindowRecord {
    QString className;
    QRect bounds;
};

// The list of an active-window capture: entry 0 the target itself with
// Bounds (0, 0, w + 1, h + 1), then every child in the order given (the
// platform's enumeration order), each with
// (left - R.left, top - R.top, right - R.left + 1, bottom - R.top + 1),
// where right = x + width and bottom = y + height.
WindowList buildWindowList(const WindowRecord &target, const QVector<WindowRecord> &children);

// Where an active-window capture goes on the screen.
struct WindowGrabLayout {
    int X = 0;             // ScreenPaint's left in the main window (negative when wider than the screen)
    int Y = 0;             // ScreenPaint's top
    QSize viewSize;        // (w + 1) x (h + 1): ScreenPaint and both bitmaps
    QRect mainWindow;      // the main window's bounds
    QPoint pressPoint;     // the view's press point after the grab
    QRect frame;           // the selection frame: the view's bounds (x, y, width, height)
    int selectionLeft = 0; // the Selection: the frame's interior relative to the view
    int selectionTop = 0;
    int selectionRight = 0;
    int selectionBottom = 0;
};

// Layout of a window of `target` (screen rectangle; w = width, h = height)
// centred on a screen `screenWidth` wide whose work area is
// `workAreaHeight` high.  X = floor((screenWidth - (w + 1)) / 2); a window
// taller than the work area starts at the top (Y = 0) and the main window
// becomes h + 1 high, otherwise Y = floor((workAreaHeight - (h + 1)) / 2).
// `frameTopLeft` is where the selection frame sits before the grab (always
// (0, 0) outside a capture).
WindowGrabLayout computeWindowGrabLayout(int screenWidth, int workAreaHeight, const QRect &target,
                                         QPoint frameTopLeft = QPoint(0, 0));

// Rounds toward minus infinity.
constexpr int floorHalf(int v)
{
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

} // namespace orvex
