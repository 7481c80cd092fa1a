/*
 * Applies 3×3 convolution kernels to 32-bit images and supplies the built-in kernels and captions
 * of the relief, sharpness and smoothing dialogs. ApplyKernel makes the destination a copy of the
 * source and hands it to ApplyKernelRows, which filters every inner row through filterRowsFast or
 * filterRowsPlain. The choice depends on the kernel's total absolute weight. The fast path adds
 * whole rows in 16-bit lanes and maps each sum through a table of finish.
 */
#include "effects/Kernel3x3.h"

#include "effects/EffectRows.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace orvex {

namespace {

const Kernel3x3 kRelief[] = {
    {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, 128},
    {{1, 0, 0, 0, 0, 0, 0, 0, -1}, 1, 128},
    {{0, 1, 0, 0, 0, 0, 0, -1, 0}, 2, 128},
    {{0, 0, 1, 0, 0, 0, -1, 0, 0}, 1, 128},
};
const Kernel3x3 kSharpness[] = {
    {{0, -1, 0, -1, 9, -1, 0, -1, 0}, 5, 0},
    {{0, -1, 0, -1, 9, 0, 0, 0, 0}, 7, 0},
    {{0, 0, 0, 0, 9, -1, 0, -1, 0}, 7, 0},
};
const Kernel3x3 kSmooth[] = {
    {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0},
    {{1, 0, 1, 0, 4, 0, 1, 0, 1}, 8, 0},
    {{0, 1, 0, 1, 4, 1, 0, 1, 0}, 8, 0},
};

// The result of a weighted sum: a lone divisor of 0 would divide by zero, so
// it counts as 1.
inline quint8 finish(int sum, const Kernel3x3 &kernel)
{
    // C++ integer division truncates toward zero, so a sum of -7 with divisor 5 gives -1 before
    // the offset.
    const int v = sum / (kernel.Divisor == 0 ? 1 : kernel.Divisor) + kernel.Offset;
    if (v > 255)
        return 254;
    return v < 0 ? 0 : quint8(v);
}

// Byte offsets of the nine neighbours of a 32-bit pixel, in kernel order.
void neighbourRows(const QImage &s, int y, const uchar *rows[9])
{
    // Each pointer is the scanline start shifted one pixel left, at the middle or one pixel right.
    // Rows y - 1 and y + 1 must exist, which ApplyKernelRows ensures by skipping the first and
    // last rows.
    const uchar *below = s.constScanLine(y + 1), *same = s.constScanLine(y), *above = s.constScanLine(y - 1);
    const uchar *r[3] = {below, same, above};
    for (int i = 0; i < 9; ++i)
        rows[i] = r[i / 3] + 4 * (i % 3 - 1);
}

// Straight evaluation, for kernels whose sums might not fit the fast path.
void filterRowsPlain(const QImage &s, const RowAccess &d, const Kernel3x3 &kernel, int y0, int y1)
{
    const int w = s.width();
    for (int y = y0; y < y1; ++y) {
        const uchar *rows[9];
        neighbourRows(s, y, rows);
        uchar *out = d[y];
        // Columns 0 and w - 1 are skipped because their neighbours would lie outside the row; they
        // keep the copied source values.
        for (int x = 1; x < w - 1; ++x) {
            for (int c = 0; c < 3; ++c) {
                std::array<quint8, 9> n;
                for (int i = 0; i < 9; ++i)
                    n[i] = rows[i][4 * x + c];
                out[4 * x + c] = ConvolvePixel(n, kernel);
            }
        }
    }
}

// Sums a whole row of bytes at once in 16-bit lanes (the compiler vectorises
// the tap loops), then maps every sum through a table of the division, offset
// and clamp.  Exact whenever no sum can leave the 16-bit range.
void filterRowsFast(const QImage &s, const RowAccess &d, const Kernel3x3 &kernel, const std::vector<quint8> &lut,
                    int lutBase, int y0, int y1)
{
    const int w = s.width();
    // The accumulator holds the four bytes of every inner pixel, fourth byte included; that lane
    // is summed but never written back.
    const int n = 4 * (w - 2); // bytes of the pixels 1 .. w - 2
    std::vector<qint16> acc(size_t(n), 0);
    for (int y = y0; y < y1; ++y) {
        const uchar *rows[9];
        neighbourRows(s, y, rows);
        // The accumulator is reused across rows, so it is cleared before each row's nine taps.
        std::fill(acc.begin(), acc.end(), qint16(0));
        for (int i = 0; i < 9; ++i) {
            const qint16 k = qint16(kernel.k[i]);
            if (k == 0)
                continue; // adds nothing
            const uchar *src = rows[i] + 4;
            qint16 *a = acc.data();
            for (int j = 0; j < n; ++j)
                a[j] = qint16(a[j] + k * qint16(src[j]));
        }
        uchar *out = d[y] + 4;
        const qint16 *a = acc.data();
        // Shifting the base by lutBase lets a negative sum index directly: t[sum] is lut[sum -
        // lo].
        const quint8 *t = lut.data() - lutBase;
        // Stepping by four writes blue, green and red and leaves the fourth byte as copied from
        // the source.
        for (int j = 0; j < n; j += 4) {
            out[j] = t[a[j]];
            out[j + 1] = t[a[j + 1]];
            out[j + 2] = t[a[j + 2]];
        }
    }
}

} // namespace

Kernel3x3 kernelFor(KernelFamily family, int item)
{
    // An out-of-range item falls back to item 0 rather than reading past the arrays, whose sizes
    // match kernelItemCount.
    if (item < 0 || item >= kernelItemCount(family))
        item = 0;
    switch (family) {
    case KernelFamily::Relief: return kRelief[item];
    case KernelFamily::Sharpness: return kSharpness[item];
    default: return kSmooth[item];
    }
}

int kernelItemCount(KernelFamily family)
{
    return family == KernelFamily::Relief ? 4 : 3;
}

QStringList kernelCaptions(KernelFamily family)
{
    switch (family) {
    case KernelFamily::Relief:
        return {QStringLiteral("Laplas"), QStringLiteral("90°"), QStringLiteral("135°"), QStringLiteral("270°")};
    case KernelFamily::Sharpness: return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    default: return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Gauss smooth")};
    }
}

quint8 ConvolvePixel(const std::array<quint8, 9> &neighbours, const Kernel3x3 &kernel)
{
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += int(neighbours[i]) * kernel.k[i];
    return finish(sum, kernel);
}

void ApplyKernelRows(const QImage &source, QImage &destination, const Kernel3x3 &kernel, int y0, int y1)
{
    Q_ASSERT(source.depth() == 32 && destination.depth() == 32 && source.size() == destination.size());
    const int w = source.width(), h = source.height();
    // The clamps to [1, h - 1) keep the first and last rows unfiltered, since they lack a
    // neighbouring row.
    y0 = std::max(y0, 1);
    y1 = std::min(y1, h - 1);
    if (w < 3 || y0 >= y1)
        return;
    int lo = 0, hi = 0, weight = 0;
    // lo and hi bound every possible sum; for the Laplace relief kernel they are -8 × 255 = -2040
    // and 8 × 255 = 2040.
    for (int k : kernel.k) {
        (k < 0 ? lo : hi) += k * 255;
        weight += std::abs(k);
    }
    const RowAccess out(destination);
    // A weight above 128 could overflow the 16-bit lanes, so such kernels take the plain
    // evaluation.
    if (weight > 128) {
        forEachRowBand(y0, y1, w, [&](int a, int b) { filterRowsPlain(source, out, kernel, a, b); });
        return;
    }
    // The table has one entry per possible sum, 4081 for the Laplace relief kernel, so finish runs
    // once per value instead of once per byte.
    std::vector<quint8> lut(size_t(hi - lo + 1));
    for (int sum = lo; sum <= hi; ++sum)
        lut[size_t(sum - lo)] = finish(sum, kernel);
    forEachRowBand(y0, y1, w, [&](int a, int b) { filterRowsFast(source, out, kernel, lut, lo, a, b); });
}

void ApplyKernel(const QImage &source, QImage &destination, const Kernel3x3 &kernel)
{
    // Working on a converted copy leaves the caller's source untouched while ensureEffectFormat
    // may change the format.
    QImage s = source;
    ensureEffectFormat(s);
    // The destination starts as a full copy, so the border and the fourth bytes keep the source
    // values.
    destination = s.copy();
    ApplyKernelRows(s, destination, kernel, 0, s.height());
}

} // namespace orvex
