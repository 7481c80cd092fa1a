#pragma once

#include "document/WindowList.h"
#include "editor/CaptureViewLogic.h"

#include <QPoint>
#include <QString>

// Window view: framing the window or control under the pointer.

namespace orvex {

// Sets up the view state after an active-window capture: ScreenPaint at
// (X, Y), the frame on the whole picture, the Selection its interior,
// PartSelected off.
void beginWindowView(CaptureViewState &state, const WindowGrabLayout &layout);

// The entry under `pointer` (screen coordinates; the main window sits at the
// screen's origin): the last entry with
//   screenPaint.x + left < x < screenPaint.x + right and
//   screenPaint.y + top  < y < screenPaint.y + bottom,
// or -1 when none matches.
int pickWindowEntry(const WindowList &list, QPoint screenPaintPos, QPoint pointer);

// "Size: " + w + "x" + h + line break + "Name: " + class name.
QString windowPickHint(int frameWidth, int frameHeight, const QString &className);

// One pick at `pointer`: a child entry moves the frame onto it and sets
// PartSelected; entry 0 leaves the frame where it is and clears PartSelected;
// the frame's hint, the Selection (the frame's interior relative to
// ScreenPaint) and LastPick follow, and the capture sound is asked for.
// Nothing happens when no entry or the last picked one is under the
// pointer (no entry also forgets the last pick).
ViewUpdate pickWindowAt(CaptureViewState &state, const WindowList &list, QPoint pointer);

// The pointer moved over the margin around the picture: the frame takes
// ScreenPaint's bounds and is shown, PartSelected off, the Selection the
// frame's interior.
ViewUpdate windowViewMarginMove(CaptureViewState &state);

// Picking waits 50 ms after a move and then looks where the pointer is.
// Instead of blocking the thread, the window starts a single-shot timer of
// kDelayMs on the first move and picks when it fires; moves in between only
// ride along.
class WindowPickThrottle {
public:
    static constexpr int kDelayMs = 50;

    // True when the window must start the timer now.
    bool pointerMoved()
    {
        if (m_pending)
            return false;
        m_pending = true;
        return true;
    }
    // The timer fired: pick now.
    void timerFired() { m_pending = false; }
    bool pending() const { return m_pending; }

private:
    bool m_pending = false;
};

} // namespace orvex
