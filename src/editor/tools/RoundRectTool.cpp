/*
 * Builds a rounded-rectangle outline mask. The corner size comes from the drag, a rounded span
 * region serves thin pens, and a rounded centre-line path serves wide ones.
 */
#include "editor/tools/RoundRectTool.h"

#include <algorithm>
#include <cstdlib>

namespace orvex {

int RoundRectTool::corner(QPoint start, QPoint end)
{
    return std::min((end.y() - start.y()) / 5, (end.x() - start.x()) / 5);
}

StrokeMask RoundRectTool::outline(const QImage &image, QPoint start, QPoint end, int width) const
{
    const QRect box = figureBox(start, end);
    const int c = corner(start, end);
    // These region edges lie one pixel further right and down than the ones the rectangle tool
    // passes for the same box.
    const RegionSpans area = roundRectRegion(box.left(), box.top(), box.left() + box.width() + 1,
                                             box.top() + box.height() + 1, c, c);
    QPainterPath centre;
    // The corner size can be negative, so only its magnitude is halved into the path radius; for
    // example, c = -10 gives radius 5.
    const qreal radius = std::abs(c) / 2.0;
    centre.addRoundedRect(QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1), radius, radius);
    return closedFigureMask(image, area, centre, width);
}

} // namespace orvex
