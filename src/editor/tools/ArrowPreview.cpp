/*
 * Computes and paints the arrow options' preview: clampArrowShape bounds the spin values,
 * arrowPreviewGeometry places an upward arrow in the box, and renderArrowPreview paints the
 * capture behind it and draws the shaft and head with the arrow tool's stroke masks.
 */
#include "editor/tools/ArrowPreview.h"

#include "editor/tools/PixelCopy.h"

#include <algorithm>
#include <cmath>

namespace orvex {

ArrowShape clampArrowShape(const ArrowShape &shape)
{
    return ArrowShape{std::clamp(shape.angle, kMinArrowAngle, kMaxArrowAngle),
                      std::clamp(shape.length, kMinArrowLength, kMaxArrowLength)};
}

QSize arrowPreviewSize(int ppi)
{
    // At 144 PPI this gives 180 x 139, since 93 * 144 / 96 = 139.5 is truncated.
    return QSize(120 * ppi / 96, 93 * ppi / 96);
}

ArrowPreviewGeometry arrowPreviewGeometry(QSize box, int ppi, const ArrowShape &shape)
{
    constexpr double pi = 3.141592653589793;
    // m is the margin at both ends of the shaft: 9 at 96 PPI, 13 at 144 (1296 / 96 = 13.5,
    // truncated).
    const int m = 9 * ppi / 96;
    const int cx = box.width() / 2;
    const double t = shape.angle * pi / 180.0;
    const double L = shape.length;
    ArrowPreviewGeometry g;
    g.base = QPoint(cx, box.height() - m);
    g.tip = QPoint(cx, m);
    // Each coordinate is rounded to a double before it is truncated: at 30
    // degrees 60 + 6.999... is exactly 67.0 as a double, so that barb ends at
    // 67 (keeping more precision would give 66).
    const double dx = std::sin(t) * L, y = m + std::cos(t) * L;
    g.p1 = QPoint(int(std::trunc(cx - dx)), int(std::trunc(y)));
    g.p2 = QPoint(int(std::trunc(cx + dx)), int(std::trunc(y)));
    return g;
}

QImage renderArrowPreview(const QImage &capture, QSize viewSize, QSize box, int ppi, const ArrowShape &shape,
                          ArrowTool::Head head, const DrawPen &pen)
{
    if (box.isEmpty())
        return QImage();
    QImage out(box, QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    const QPoint from(viewSize.width() / 2, viewSize.height() / 2);
    // Only a 32-bit capture is copied; any other depth leaves the plain white background.
    if (!capture.isNull() && capture.depth() == 32)
        copyPixels(out, QPoint(0, 0), capture, QRect(from, box));

    const ArrowPreviewGeometry g = arrowPreviewGeometry(box, ppi, shape);
    StrokeMask shaft(figureBounds(out, {g.base, g.tip}, pen.width / 2 + 2));
    shaft.addLine(g.base, g.tip, pen.width);
    shaft.apply(out, pen.colour, PenMode::Copy);
    // The head goes through ArrowTool::headMask, so the preview and the drawn arrow follow one set
    // of head rules.
    ArrowTool::headMask(out, ArrowHead{g.tip, g.p1, g.p2}, head, pen.width).apply(out, pen.colour, PenMode::Copy);
    return out;
}

} // namespace orvex
