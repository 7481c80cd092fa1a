/*
 * Builds one picture space from the outputs with both a logical and a pixel size: the scale is the
 * largest pixels-per-logical-width ratio, the origin the smallest logical left and top, and the
 * size the union of every output's pixelRect.
 */
#include "platform/wayland/OutputLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvex::wayland {

namespace {

int scaled(int v, double s)
{
    return int(std::lround(v * s));
}

double ownScale(const OutputGeometry &o)
{
    if (o.logical.width() <= 0 || o.pixels.width() <= 0)
        return 1.0;
    return double(o.pixels.width()) / o.logical.width();
}

} // namespace

OutputLayout::OutputLayout(std::vector<OutputGeometry> outputs)
{
    for (OutputGeometry &o : outputs)
        if (!o.logical.isEmpty() && !o.pixels.isEmpty())
            m_outputs.push_back(std::move(o));
    if (m_outputs.empty())
        return;
    // Starts at 0 so the loop's max picks the largest scale; the default 1.0 stays only for an
    // empty layout.
    m_scale = 0;
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    for (const OutputGeometry &o : m_outputs) {
        m_scale = std::max(m_scale, ownScale(o));
        left = std::min(left, o.logical.left());
        top = std::min(top, o.logical.top());
    }
    m_origin = QPoint(left, top);
    QRect all;
    for (int i = 0; i < count(); ++i)
        all |= pixelRect(i);
    // Sized from (0, 0) to the union's bottom-right, e.g. two 1920x1080 outputs side by side at
    // scale 1 give 3840x1080.
    m_size = QSize(all.right() + 1, all.bottom() + 1);
}

QRect OutputLayout::toPixels(const QRect &logical) const
{
    // Both edges are rounded, so that neighbouring outputs meet without a
    // gap or an overlap at any scale.
    const int l = scaled(logical.left() - m_origin.x(), m_scale);
    const int t = scaled(logical.top() - m_origin.y(), m_scale);
    // E.g. at scale 1.5 a 1281-wide output at 0 ends at lround(1921.5) = 1922, exactly where a
    // neighbour at 1281 begins.
    const int r = scaled(logical.left() + logical.width() - m_origin.x(), m_scale);
    const int b = scaled(logical.top() + logical.height() - m_origin.y(), m_scale);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QRect OutputLayout::pixelRect(int i) const
{
    const OutputGeometry &o = output(i);
    if (exactScale(i))
        return QRect(toPixels(o.logical).topLeft(), o.pixels);
    return toPixels(o.logical);
}

bool OutputLayout::exactScale(int i) const
{
    const OutputGeometry &o = output(i);
    return toPixels(o.logical).size() == o.pixels;
}

QRect OutputLayout::outputPixelsToLogical(int i, const QRect &pixels) const
{
    const OutputGeometry &o = output(i);
    const double s = ownScale(o);
    // Left and top are floored, right and bottom ceiled, e.g. at scale 1.5 pixels 3..4 give
    // logical 2..3; the result is clipped to the output's logical size.
    const int l = int(std::floor(pixels.left() / s));
    const int t = int(std::floor(pixels.top() / s));
    const int r = int(std::ceil((pixels.left() + pixels.width()) / s));
    const int b = int(std::ceil((pixels.top() + pixels.height()) / s));
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1)) & QRect(QPoint(0, 0), o.logical.size());
}

} // namespace orvex::wayland
