#include "effects/ResampleBSpline.h"

#include "effects/EffectRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvex {

namespace {

using ext = long double;

ext cube(ext u) { return u > 0 ? u * u * u : 0; }

// 6 B(u): the bracket of the cubic B-spline.
ext bracket(ext u) { return cube(u + 2) - 4 * cube(u + 1) + 6 * cube(u) - 4 * cube(u - 1); }

bool is24(QImage::Format f) { return f == QImage::Format_BGR888 || f == QImage::Format_RGB888; }

typedef float float4 __attribute__((vector_size(16)));

} // namespace

SplineTaps splineTaps(int index, int sourceLines, int destinationLines, float divisor)
{
    SplineTaps t;
    const float ratio = float((ext)sourceLines / (ext)destinationLines);
    const float f = float((ext)index * (ext)ratio);
    t.fractionBase = int(f);
    t.fraction = float((ext)f - (ext)t.fractionBase);
    // Clamped base index, unclamped fraction: the first and last lines sample
    // around the second and the last but two source lines.
    t.base = t.fractionBase;
    if (t.base < 1)
        t.base = 1;
    else if (t.base >= sourceLines - 2)
        t.base = sourceLines - 3;
    for (int m = -1; m <= 2; ++m)
        t.factor[m + 1] = float(bracket((ext)t.fraction - m) / (ext)divisor);
    return t;
}

void ResampleBSpline(QImage &destination, const QImage &source)
{
    const int dw = destination.width(), dh = destination.height();
    if (dw <= 0 || dh <= 0)
        return;
    if (!is24(destination.format()) && destination.depth() != 32)
        destination = destination.convertToFormat(QImage::Format_RGB32);
    const QImage::Format fmt = destination.format();
    const int dstride = is24(fmt) ? 3 : 4;
    const QImage src = source.format() == fmt ? source : source.convertToFormat(fmt);
    const int sw = src.width(), sh = src.height();
    if (sw <= 0 || sh <= 0)
        return;
    const int sstride = dstride;

    std::vector<SplineTaps> cols(static_cast<size_t>(dw)), rows(static_cast<size_t>(dh));
    for (int x = 0; x < dw; ++x)
        cols[size_t(x)] = splineTaps(x, sw, dw, 1.0f);
    for (int y = 0; y < dh; ++y)
        rows[size_t(y)] = splineTaps(y, sh, dh, 36.0f);
    // Source column of each tap, kept inside the picture for narrow sources.
    std::vector<int> colIndex(size_t(dw) * 4);
    for (int x = 0; x < dw; ++x)
        for (int n = 0; n < 4; ++n)
            colIndex[size_t(x) * 4 + n] = std::clamp(cols[size_t(x)].base - 1 + n, 0, sw - 1);

    forEachRowBand(0, dh, qint64(dw) * 4, [&](int a, int b) {
        // The four source rows of the current destination row, as floats.
        std::vector<float4> line(size_t(sw) * 4);
        int loaded[4] = {-1, -1, -1, -1};
        for (int y = a; y < b; ++y) {
            const SplineTaps &ty = rows[size_t(y)];
            for (int m = 0; m < 4; ++m) {
                const int sy = std::clamp(ty.base - 1 + m, 0, sh - 1);
                if (loaded[m] == sy)
                    continue;
                const uchar *p = src.constScanLine(sy);
                float4 *l = line.data() + size_t(m) * sw;
                for (int x = 0; x < sw; ++x, p += sstride)
                    l[x] = float4{float(p[0]), float(p[1]), float(p[2]), 0.0f};
                loaded[m] = sy;
            }
            uchar *out = destination.scanLine(y);
            for (int x = 0; x < dw; ++x, out += dstride) {
                const SplineTaps &tx = cols[size_t(x)];
                const int *ci = colIndex.data() + size_t(x) * 4;
                float4 v = {0, 0, 0, 0};
                for (int m = 0; m < 4; ++m) {
                    const float4 *l = line.data() + size_t(m) * sw;
                    for (int n = 0; n < 4; ++n) {
                        const float w = ty.factor[m] * tx.factor[n];
                        v += l[ci[n]] * w;
                    }
                }
                for (int c = 0; c < 3; ++c) {
                    const float r = v[c] + 0.5f;
                    out[c] = uchar(r <= 0 ? 0 : (r >= 255 ? 255 : int(r)));
                }
                if (dstride == 4)
                    out[3] = 255;
            }
        }
    });
}

} // namespace orvex
