#pragma once

#include "editor/tools/ArrowTool.h"

#include <QImage>
#include <QPoint>
#include <QSize>

// The arrow options dialog ("For arrow") without its window: the limits of
// its two spin edits, the reset, and the live preview.

namespace orvex {

constexpr int kMinArrowAngle = 0;
constexpr int kMaxArrowAngle = 180;
constexpr int kMinArrowLength = 0;
constexpr int kMaxArrowLength = 100;

// The settings' defaults, which ButReset ("by default") puts back.
constexpr ArrowShape kDefaultArrowShape{30, 14};

// The values held to the spin edits' ranges.
ArrowShape clampArrowShape(const ArrowShape &shape);

// PaintBox1: 120 x 93 at 96 pixels per inch.
QSize arrowPreviewSize(int ppi);

// The preview's arrow, always pointing up: the shaft from (w / 2, h - m) to
// the tip (w / 2, m) with m = 9 * ppi / 96, the barbs at
// (cx -+ sin(a) * L, m + cos(a) * L), each coordinate computed in double
// precision and truncated as a whole.  At 96 PPI, 30 degrees and 14 pixels the
// barbs end at (53, 21) and (67, 21).
struct ArrowPreviewGeometry {
    QPoint base;
    QPoint tip;
    QPoint p1;
    QPoint p2;
};
ArrowPreviewGeometry arrowPreviewGeometry(QSize box, int ppi, const ArrowShape &shape);

// The preview bitmap: the capture from the middle of the main window
// (`viewSize` / 2) as background (white where the capture does not reach),
// the shaft and the head of `head` kind in the pen's colour and width.
QImage renderArrowPreview(const QImage &capture, QSize viewSize, QSize box, int ppi, const ArrowShape &shape,
                          ArrowTool::Head head, const DrawPen &pen);

} // namespace orvex
