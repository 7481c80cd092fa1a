/*
 * Computes arrow heads and draws arrow figures: arrowHead turns the press and release points into
 * barb ends, outline gives the rubber-banded shaft, and finish adds the head mask once the figure
 * is committed.
 */
#include "editor/tools/ArrowTool.h"

#include <cmath>

namespace orvex {

std::optional<ArrowHead> arrowHead(QPoint press, QPoint tip, const ArrowShape &shape)
{
    // With equal points d below would be zero and the division in phi would have no meaning.
    if (press == tip)
        return std::nullopt;
    constexpr double pi = 3.141592653589793;
    const double x = tip.x(), y = tip.y(), x0 = press.x(), y0 = press.y();
    const double a = shape.angle * pi / 180.0;
    const double L = shape.length;
    const double d = std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0));
    // phi is the shaft's angle above the horizontal, between -90 and 90 degrees; s mirrors the x
    // offsets so that the barbs point back toward the press point on either side of it.
    const double phi = std::asin((y0 - y) / d);
    const int s = tip.x() < press.x() ? 1 : -1;
    ArrowHead h;
    h.tip = tip;
    h.p1 = QPoint(tip.x() + s * int(std::trunc(L * std::cos(a - phi))),
                  tip.y() - int(std::trunc(L * std::sin(a - phi))));
    h.p2 = QPoint(tip.x() + s * int(std::trunc(L * std::cos(phi + a))),
                  tip.y() + int(std::trunc(L * std::sin(phi + a))));
    return h;
}

StrokeMask ArrowTool::outline(const QImage &image, QPoint start, QPoint end, int width) const
{
    StrokeMask mask(figureBounds(image, {start, end}, width / 2 + 2));
    mask.addLine(start, end, width);
    return mask;
}

StrokeMask ArrowTool::headMask(const QImage &image, const ArrowHead &head, Head kind, int width)
{
    StrokeMask mask(figureBounds(image, {head.tip, head.p1, head.p2}, width / 2 + 2));
    if (kind == Head::Open) {
        mask.addLine(head.tip, head.p1, width);
        mask.addLine(head.tip, head.p2, width);
    } else {
        // The triangle's inside comes from a polygon region of the three points, and its three
        // sides are then drawn at the pen width as well.
        mask.addArea(polygonRegion({head.tip, head.p1, head.p2}, 3));
        mask.addLine(head.tip, head.p1, width);
        mask.addLine(head.p1, head.p2, width);
        mask.addLine(head.p2, head.tip, width);
    }
    return mask;
}

void ArrowTool::finish(QImage &image, QPoint start, QPoint end, const DrawPen &pen) const
{
    if (const auto h = arrowHead(start, end, m_shape))
        headMask(image, *h, m_head, pen.width).apply(image, pen.colour, PenMode::Copy);
}

} // namespace orvex
