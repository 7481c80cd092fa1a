/*
 * Maps a scale-list position to a whole-number magnification and lays out the magnified view.
 * forView works out the centre and the half-size of the screen area shown, and marker and
 * sourceRect build their rectangles from those fields.
 */
#include "hunter/HunterGeometry.h"

#include <algorithm>
#include <iterator>

namespace orvex {

namespace {

constexpr int kScales[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 30};

} // namespace

QStringList hunterScaleItems()
{
    QStringList items;
    for (int s : kScales)
        items << QString::number(s * 100) + QLatin1Char('%');
    return items;
}

int hunterScale(int index)
{
    return index >= 0 && index < int(std::size(kScales)) ? kScales[index] : kScales[0];
}

HunterGeometry HunterGeometry::forView(QSize view, int scale)
{
    HunterGeometry g;
    g.s = std::max(1, scale);
    g.cx = std::max(0, view.width()) / 2;
    g.cy = std::max(0, view.height()) / 2;
    // Integer division rounds down. A 201 x 101 view at scale 3 gives cx 100, cy 50, hx 33 and hy
    // 16, so the source rectangle is 66 x 32.
    g.hx = g.cx / g.s;
    g.hy = g.cy / g.s;
    return g;
}

QRect HunterGeometry::marker() const
{
    return QRect(cx - s / 2, cy - s / 2, s, s);
}

QRect HunterGeometry::sourceRect(QPoint pointer) const
{
    return QRect(pointer.x() - hx, pointer.y() - hy, std::max(1, 2 * hx), std::max(1, 2 * hy));
}

} // namespace orvex
