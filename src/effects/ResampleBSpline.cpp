/*
 * Scales one picture to another's size with a separable cubic B-spline. splineTaps gives each
 * destination column and row a clamped base source line and four weights; the row weights are
 * divided by 36 so that each product of a row weight and a column weight is a final 2-D weight.
 * ResampleBSpline works through the destination rows in bands. Each band keeps the four source
 * rows it needs as float vectors in four reusable slots, and builds a table of 16 weights per
 * column. For each destination pixel it sums the 4 x 4 products and writes the result rounded and
 * clamped to 0..255.
 */
#include "effects/ResampleBSpline.h"

#include "effects/EffectRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvex {

namespace {

using ext = long double;

// The truncated cube: u cubed for positive u, zero otherwise.
ext cube(ext u)
{
    return u > 0 ? u * u * u : 0;
}

// 6 B(u): the bracket of the cubic B-spline.
ext bracket(ext u)
{
    // Worked values: u = 0 gives 8 - 4 = 4, u = 1 and u = -1 give 1, u = 2 and u = -2 give 0. So
    // at fraction 0 the four factors are 1, 4, 1, 0, which sum to 6.
    return cube(u + 2) - 4 * cube(u + 1) + 6 * cube(u) - 4 * cube(u - 1);
}

// The two three-byte formats; every other format this code keeps is 32 bits per pixel.
bool is24(QImage::Format f)
{
    return f == QImage::Format_BGR888 || f == QImage::Format_RGB888;
}

// Compiler vector types: four floats or ints in one 16-byte value, with arithmetic done lane by
// lane. A pixel uses lanes 0..2, and lane 3 stays 0.
typedef float float4 __attribute__((vector_size(16)));
typedef int int4 __attribute__((vector_size(16)));

} // namespace

SplineTaps splineTaps(int index, int sourceLines, int destinationLines, float divisor)
{
    SplineTaps t;
    // Example: 100 source lines scaled to 50 give a ratio of 2, so index 10 gives f = 20,
    // fractionBase 20 and fraction 0.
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
    // m runs over the offsets -1..2 of the taps from the base, so factor[0] belongs to source line
    // base - 1.
    for (int m = -1; m <= 2; ++m)
        t.factor[m + 1] = float(bracket((ext)t.fraction - m) / (ext)divisor);
    return t;
}

void ResampleBSpline(QImage &destination, const QImage &source)
{
    const int dw = destination.width(), dh = destination.height();
    if (dw <= 0 || dh <= 0)
        return;
    // Any destination that is neither 24 nor 32 bits is replaced by an RGB32 image, so the
    // caller's image object changes.
    if (!is24(destination.format()) && destination.depth() != 32)
        destination = destination.convertToFormat(QImage::Format_RGB32);
    const QImage::Format fmt = destination.format();
    const int dstride = is24(fmt) ? 3 : 4;
    // The source is converted to the destination's format, so channel bytes can be copied by
    // position with no reordering.
    const QImage src = source.format() == fmt ? source : source.convertToFormat(fmt);
    const int sw = src.width(), sh = src.height();
    if (sw <= 0 || sh <= 0)
        return;
    const int sstride = dstride;

    // The column divisor is 1 and the row divisor is 36. At fraction 0 each side's factors sum to
    // 6, and 6 x 6 / 36 gives a total weight of 1.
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

    const RowAccess out(destination);
    // The line slots and weights live inside the lambda. Each band therefore builds its own, and
    // shares only read-only tables plus its own destination rows.
    forEachRowBand(0, dh, qint64(dw) * 4, [&](int a, int b) {
        // The four source rows of the current destination row, as floats;
        // consecutive destination rows share most of them.
        std::vector<float4> line(size_t(sw) * 4);
        // The source row held by each of the four slots, or -1 for an empty slot.
        int slotRow[4] = {-1, -1, -1, -1};
        const float4 *rowOf[4];
        // The 16 weights of every column for the current vertical factors;
        // rows with the same fraction have the same weights.
        std::vector<float> weights(size_t(dw) * 16);
        std::array<float, 4> weightsFor{};
        bool haveWeights = false;
        for (int y = a; y < b; ++y) {
            const SplineTaps &ty = rows[size_t(y)];
            int want[4];
            for (int m = 0; m < 4; ++m)
                want[m] = std::clamp(ty.base - 1 + m, 0, sh - 1);
            // A wanted row that is already held is reused. Otherwise a slot holding no wanted row
            // is refilled. Such a slot always exists: there are four slots, and at most three of
            // them can hold the other wanted rows. Example: moving from base 20 to base 21 needs
            // rows 20..23 while the slots hold 19..22, so only row 23 is read, into the slot that
            // held 19.
            for (int m = 0; m < 4; ++m) {
                int slot = -1;
                for (int k = 0; k < 4; ++k)
                    if (slotRow[k] == want[m])
                        slot = k;
                if (slot < 0) {
                    // Reuse a slot no tap of this row needs.
                    for (int k = 0; k < 4 && slot < 0; ++k) {
                        bool needed = false;
                        for (int j = 0; j < 4; ++j)
                            needed = needed || slotRow[k] == want[j];
                        if (!needed)
                            slot = k;
                    }
                    const uchar *p = src.constScanLine(want[m]);
                    float4 *l = line.data() + size_t(slot) * sw;
                    for (int x = 0; x < sw; ++x, p += sstride)
                        l[x] = float4{float(p[0]), float(p[1]), float(p[2]), 0.0f};
                    slotRow[slot] = want[m];
                }
                rowOf[m] = line.data() + size_t(slot) * sw;
            }
            // The table is rebuilt only when the vertical factors differ exactly. With an integer
            // ratio every row has fraction 0, so one build serves the whole band.
            if (!haveWeights || weightsFor != ty.factor) {
                for (int x = 0; x < dw; ++x) {
                    const SplineTaps &tx = cols[size_t(x)];
                    float *w = weights.data() + size_t(x) * 16;
                    for (int m = 0; m < 4; ++m)
                        for (int n = 0; n < 4; ++n)
                            w[4 * m + n] = ty.factor[m] * tx.factor[n];
                }
                weightsFor = ty.factor;
                haveWeights = true;
            }
            uchar *o = out[y];
            const float4 half = {0.5f, 0.5f, 0.5f, 0.5f}, zero = {0, 0, 0, 0}, top = {255, 255, 255, 255};
            // Each pixel's sum is one chain of dependent additions in a fixed
            // order; two pixels side by side keep the adder busy.
            auto sum = [&](int x) {
                const int *ci = colIndex.data() + size_t(x) * 4;
                const float *w = weights.data() + size_t(x) * 16;
                float4 v = zero;
                for (int m = 0; m < 4; ++m) {
                    const float4 *l = rowOf[m];
                    v += l[ci[0]] * w[4 * m];
                    v += l[ci[1]] * w[4 * m + 1];
                    v += l[ci[2]] * w[4 * m + 2];
                    v += l[ci[3]] * w[4 * m + 3];
                }
                return v;
            };
            auto store = [&](int x, float4 v) {
                // trunc(v + 0.5) kept to 0..255, all channels at once.
                float4 r = v + half;
                r = r < zero ? zero : r;
                r = r > top ? top : r;
                const int4 q = __builtin_convertvector(r, int4);
                uchar *p = o + size_t(x) * dstride;
                p[0] = uchar(q[0]);
                p[1] = uchar(q[1]);
                p[2] = uchar(q[2]);
                if (dstride == 4)
                    p[3] = 255;
            };
            int x = 0;
            // Pixels go in pairs with the same addition order as sum, so a pixel's value is the
            // same whether or not it was paired.
            for (; x + 1 < dw; x += 2) {
                const int *c0 = colIndex.data() + size_t(x) * 4, *c1 = c0 + 4;
                const float *w0 = weights.data() + size_t(x) * 16, *w1 = w0 + 16;
                float4 v0 = zero, v1 = zero;
                for (int m = 0; m < 4; ++m) {
                    const float4 *l = rowOf[m];
                    for (int n = 0; n < 4; ++n) {
                        v0 += l[c0[n]] * w0[4 * m + n];
                        v1 += l[c1[n]] * w1[4 * m + n];
                    }
                }
                store(x, v0);
                store(x + 1, v1);
            }
            // Only an odd width leaves a last pixel here.
            if (x < dw)
                store(x, sum(x));
        }
    });
}

} // namespace orvex
