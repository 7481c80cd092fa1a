#pragma once

#include "editor/tools/TwoPointTool.h"

namespace orvex {

// Figure kind RoundRect: a rectangle with rounded corners in the box with
// corners start and end (right column and bottom row left out).
class RoundRectTool : public TwoPointTool {
public:
    // The corner ellipse's size c = min((y1 - y0) / 5, (x1 - x0) / 5),
    // truncated toward zero, with start (x0, y0) and end (x1, y1) in the order
    // given: a drag up or to the left makes c negative, and only its size
    // shapes the corners (so such a drag may round more than the same box
    // dragged down and right).
    static int corner(QPoint start, QPoint end);

    StrokeMask outline(const QImage &image, QPoint start, QPoint end, int width) const override;
};

} // namespace orvex
