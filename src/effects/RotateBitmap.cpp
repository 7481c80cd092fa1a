#include "effects/RotateBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace orvex {

namespace {

// The turn is computed the way it always has been: single-precision angle,
// sine, cosine and corners, with sums of their products taken at extended
// precision and cut toward zero.  A wider or narrower arithmetic moves
// pixels at the edges of the turned picture.
using ext = long double;

struct Turn {
    float c = 1, s = 0;
    float minX = 0, minY = 0;
    int width = 0, height = 0;
};

Turn turnOf(QSize size, int angle)
{
    Turn t;
    const float a = float(ext(angle) * 6.283185307179586L * (1.0L / 360.0L));
    t.c = float(std::cos(ext(a)));
    t.s = float(std::sin(ext(a)));
    const ext w = size.width(), h = size.height();
    const float cw = float(t.c * w), sw = float(t.s * w);
    const float ch = float(t.c * h), sh = float(t.s * h);
    const float farX = float(t.c * w - t.s * h), farY = float(t.s * w + t.c * h);
    t.minX = std::min({farX, cw, -sh, 0.0f});
    const float maxX = std::max({farX, cw, -sh, 0.0f});
    t.minY = std::min({farY, sw, ch, 0.0f});
    const float maxY = std::max({farY, sw, ch, 0.0f});
    t.width = int(std::ceil(ext(maxX) - ext(t.minX)));
    t.height = int(std::ceil(ext(maxY) - ext(t.minY)));
    return t;
}

} // namespace

QSize rotatedSize(QSize source, int angle)
{
    const Turn t = turnOf(source, angle);
    return QSize(t.width, t.height);
}

void RotateBitmap(const QImage &source, QImage &destination, int angle, QColor background)
{
    const QImage src = source.format() == QImage::Format_BGR888 ? source
                                                                : source.convertToFormat(QImage::Format_BGR888);
    const int W = src.width(), H = src.height();
    const Turn t = turnOf(src.size(), angle);
    QImage out(std::max(t.width, 0), std::max(t.height, 0), QImage::Format_BGR888);
    if (t.width > 0 && t.height > 0 && out.isNull())
        throw std::bad_alloc();
    if (out.isNull()) {
        destination = out;
        return;
    }
    out.fill(background);
    const int dh = out.height();
    // Per pixel in double: a product of two single-precision numbers is
    // exact there, as at extended precision, and the two sums could only
    // cut differently within 2^-53 of a whole number; compared pixel for
    // pixel over every angle from -360 to 720 they never did, and double
    // is several times faster than the x87 unit.
    const double c = t.c, s = t.s;
    const qsizetype dstride = out.bytesPerLine(), sstride = src.bytesPerLine();
    uchar *const dbits = out.bits();
    const uchar *const sbits = src.constBits();
    for (int i = 0; i < dh; ++i) {
        // Row i counted from the bottom.
        uchar *row = dbits + qsizetype(dh - 1 - i) * dstride;
        const float Y = float(double(t.minY) + i);
        const double cY = c * Y, sY = s * Y;
        for (int j = 0; j < out.width(); ++j) {
            const float X = float(double(t.minX) + j);
            const long long sx = (long long)(c * X + sY);
            const long long sy = (long long)(cY - s * X);
            if (sx < 0 || sx >= W || sy < 0 || sy >= H)
                continue;
            const uchar *p = sbits + qsizetype(H - 1 - sy) * sstride + qsizetype(sx) * 3;
            uchar *q = row + qsizetype(j) * 3;
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
        }
    }
    destination = out;
}

} // namespace orvex
