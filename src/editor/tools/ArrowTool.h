#pragma once

#include "editor/tools/TwoPointTool.h"

#include <optional>

namespace orvex {

// ArrowAngle (degrees between the shaft and each barb) and ArrowLength
// (pixels) of the settings.
struct ArrowShape {
    int angle = 30;
    int length = 14;
};

// The two barb ends of a head at `tip` for a line drawn from `press`.
struct ArrowHead {
    QPoint tip;
    QPoint p1;
    QPoint p2;
};

// The head's points, in double precision with every product truncated toward
// zero before it is added, so that a head to the right at 30 degrees and 14
// pixels ends at (x - 12, y - 6) and (x - 12, y + 6).  None when the tip is
// the press point.
std::optional<ArrowHead> arrowHead(QPoint press, QPoint tip, const ArrowShape &shape);

// Figure kinds Arrow1 (open head: two barbs) and Arrow2 (filled head): the
// line is rubber-banded like a plain line; the head is drawn at the release
// point once the figure is committed, and only when the release point differs
// from the press point.
class ArrowTool : public TwoPointTool {
public:
    enum class Head { Open, Filled };

    ArrowTool(Head head, const ArrowShape &shape) : m_head(head), m_shape(shape) {}

    Head head() const { return m_head; }
    const ArrowShape &shape() const { return m_shape; }

    StrokeMask outline(const QImage &image, QPoint start, QPoint end, int width) const override;

    // The head's pixels: for Open the lines from the tip to P1 and from the
    // tip to P2; for Filled the triangle tip, P1, P2 filled and outlined.
    static StrokeMask headMask(const QImage &image, const ArrowHead &head, Head kind, int width);

protected:
    void finish(QImage &image, QPoint start, QPoint end, const DrawPen &pen) const override;

private:
    Head m_head;
    ArrowShape m_shape;
};

} // namespace orvex
