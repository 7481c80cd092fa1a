/*
 * Builds the line figure's stroke mask, bounded to the two points plus half the pen width and two.
 */
#include "editor/tools/LineTool.h"

namespace orvex {

StrokeMask LineTool::outline(const QImage &image, QPoint start, QPoint end, int width) const
{
    StrokeMask mask(figureBounds(image, {start, end}, width / 2 + 2));
    mask.addLine(start, end, width);
    return mask;
}

} // namespace orvex
