/*
 * Builds the pixel mask of a rectangle outline from the dragged box, using the box's filled spans
 * for a thin pen and a path through the border pixel centres for a wide one.
 */
#include "editor/tools/RectangleTool.h"

namespace orvex {

StrokeMask RectangleTool::outline(const QImage &image, QPoint start, QPoint end, int width) const
{
    const QRect box = figureBox(start, end);
    const RegionSpans area = rectRegion(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    QPainterPath centre;
    centre.addRect(QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1));
    return closedFigureMask(image, area, centre, width);
}

} // namespace orvex
