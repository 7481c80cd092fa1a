#pragma once

#include "editor/tools/ToolTypes.h"

#include <QImage>
#include <QPoint>

namespace orvex {

// Copies the square of `side` pixels at `srcTopLeft` of `src` to
// `dstTopLeft` of `dst`, cut to both pictures (32 bits per pixel).  True
// when any pixel was copied.
bool copySquare(QImage &dst, QPoint dstTopLeft, const QImage &src, QPoint srcTopLeft, int side);

// Tool Erase on the view: squares of OriginalImage put back over
// CaptureImage at the positions the pointer reports (nothing in between).
// The square around (x, y) has side 2c and its top-left corner at
// (x - c, y - c), with c = PenWidth + 2: 6 x 6 at width 1, 34 x 34 at 15.
class EraseTool {
public:
    static int halfSide(int penWidth) { return penWidth + 2; }

    void press(QPoint at, int penWidth);

    // Pointer moved while erasing: the square at `at`.
    ToolResult move(QImage &capture, const QImage &original, QPoint at);

    // Release: a click without movement erases the square at the press point.
    // The stroke is recorded.
    ToolResult release(QImage &capture, const QImage &original, QPoint at);

    bool erasing() const { return m_erasing; }

    // One square of side 2 * half around `at`, same place in both pictures.
    static bool eraseAt(QImage &capture, const QImage &original, QPoint at, int half);

private:
    QPoint m_press;
    int m_half = 3;
    bool m_erasing = false;
};

} // namespace orvex
