#include "editor/tools/EllipseTool.h"

namespace orvex {

StrokeMask EllipseTool::outline(const QImage &image, QPoint start, QPoint end, int width) const
{
    const QRect box = figureBox(start, end);
    // The region call leaves out one more column and row than the figure
    // call, hence the + 1.
    const RegionSpans area = ellipticRegion(box.left(), box.top(), box.left() + box.width() + 1,
                                            box.top() + box.height() + 1);
    QPainterPath centre;
    centre.addEllipse(QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1));
    return closedFigureMask(image, area, centre, width);
}

} // namespace orvex
