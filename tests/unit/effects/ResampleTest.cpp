#include "EffectTestImages.h"
#include "effects/ResampleBSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace orvex;
using namespace effects_test;

namespace {

using ext = long double;

float refFactor(float t, int m, float divisor)
{
    auto p3 = [](ext u) { return u > 0 ? u * u * u : ext(0); };
    const ext u = (ext)t - m;
    return float((p3(u + 2) - 4 * p3(u + 1) + 6 * p3(u) - 4 * p3(u - 1)) / divisor);
}

// The resampler written out for 24-bit pictures of at least 4 x 4 pixels.
QImage referenceResample(const QImage &s, int dw, int dh)
{
    QImage d(dw, dh, QImage::Format_BGR888);
    const int sw = s.width(), sh = s.height();
    const float ry = float((ext)sh / dh), rx = float((ext)sw / dw);
    for (int y = 0; y < dh; ++y) {
        const float fy = float((ext)y * ry);
        const int iy = int(fy);
        const float ty = float((ext)fy - iy);
        const int r = iy < 1 ? 1 : (iy >= sh - 2 ? sh - 3 : iy);
        for (int x = 0; x < dw; ++x) {
            const float fx = float((ext)x * rx);
            const int ix = int(fx);
            const float tx = float((ext)fx - ix);
            const int c = ix < 1 ? 1 : (ix >= sw - 2 ? sw - 3 : ix);
            float v[3] = {0, 0, 0};
            for (int m = -1; m <= 2; ++m) {
                for (int n = -1; n <= 2; ++n) {
                    const float w = refFactor(ty, m, 36.0f) * refFactor(tx, n, 1.0f);
                    const uchar *p = s.constScanLine(r + m) + 3 * (c + n);
                    for (int k = 0; k < 3; ++k)
                        v[k] += float(p[k]) * w;
                }
            }
            for (int k = 0; k < 3; ++k) {
                const float t = v[k] + 0.5f;
                d.scanLine(y)[3 * x + k] = uchar(t <= 0 ? 0 : (t >= 255 ? 255 : int(t)));
            }
        }
    }
    return d;
}

QImage resampled(const QImage &src, int w, int h, QImage::Format f = QImage::Format_BGR888)
{
    QImage d(w, h, f);
    ResampleBSpline(d, src);
    return d;
}

} // namespace

TEST(Resample, WeightsSumToOne)
{
    for (float t : {0.0f, 0.25f, 0.5f, 0.999f}) {
        float sum = 0;
        for (int m = -1; m <= 2; ++m)
            sum += refFactor(t, m, 6.0f);
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
    }
}

TEST(Resample, BaseClampedFractionNot)
{
    // Row 0 of a 10-row source scaled to 10 rows samples around row 1 with a
    // fraction of 0, i.e. weights centred on row 1.
    const SplineTaps first = splineTaps(0, 10, 10, 1.0f);
    EXPECT_EQ(first.base, 1);
    EXPECT_EQ(first.fraction, 0.0f);
    EXPECT_FLOAT_EQ(first.factor[1], 4.0f); // 6 B(0)
    const SplineTaps last = splineTaps(9, 10, 10, 1.0f);
    EXPECT_EQ(last.base, 7);
    const SplineTaps half = splineTaps(1, 10, 20, 1.0f); // 0.5: base 0 clamped to 1
    EXPECT_EQ(half.fractionBase, 0);
    EXPECT_EQ(half.base, 1);
    EXPECT_EQ(half.fraction, 0.5f);
}

TEST(Resample, OwnSizeKeepsSizeAndSoftens)
{
    QImage src(40, 30, QImage::Format_BGR888);
    src.fill(Qt::black);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            std::memset(src.scanLine(y) + 3 * x, 255, 3);
    const QImage out = resampled(src, 40, 30);
    EXPECT_EQ(out.size(), src.size());
    // Away from the edge nothing changes; at the edge the step is smoothed.
    EXPECT_EQ(out.constScanLine(15)[3 * 5], 0);
    EXPECT_EQ(out.constScanLine(15)[3 * 30], 255);
    const int a = out.constScanLine(15)[3 * 19], b = out.constScanLine(15)[3 * 20];
    EXPECT_GT(a, 0);
    EXPECT_LT(b, 255);
    EXPECT_EQ(out, referenceResample(src, 40, 30));
}

TEST(Resample, DoublingStaysInRangeAndMatchesReference)
{
    const QImage src = noise(200, 100, 8).convertToFormat(QImage::Format_BGR888);
    const QImage out = resampled(src, 400, 200);
    EXPECT_EQ(out.size(), QSize(400, 200));
    EXPECT_EQ(out, referenceResample(src, 400, 200));
    // Shrinking, a width-only change, and a picture split between threads.
    EXPECT_EQ(resampled(src, 67, 33), referenceResample(src, 67, 33));
    EXPECT_EQ(resampled(src, 311, 100), referenceResample(src, 311, 100));
    const QImage big = noise(800, 700, 2).convertToFormat(QImage::Format_BGR888);
    EXPECT_EQ(resampled(big, 900, 650), referenceResample(big, 900, 650));
}

TEST(Resample, FirstRowSamplesAroundSourceRowOne)
{
    // Only source row 0 is bright: the first destination row, centred on row
    // 1, gets a sixth of it (B(1)); had it been centred on row 0 it would get
    // two thirds.
    QImage src(8, 8, QImage::Format_BGR888);
    src.fill(Qt::black);
    std::memset(src.scanLine(0), 240, size_t(3 * 8));
    const QImage out = resampled(src, 8, 8);
    EXPECT_EQ(out.constScanLine(0)[3 * 4], 40);
    // Likewise column 0 samples around column 1.
    QImage col(8, 8, QImage::Format_BGR888);
    col.fill(Qt::black);
    for (int y = 0; y < 8; ++y)
        std::memset(col.scanLine(y), 240, 3);
    EXPECT_EQ(resampled(col, 8, 8).constScanLine(4)[0], 40);
}

TEST(Resample, ThirtyTwoBitAndTinySources)
{
    const QImage src = noise(50, 40, 3);
    const QImage out32 = resampled(src, 70, 20, QImage::Format_RGB32);
    const QImage out24 = resampled(src.convertToFormat(QImage::Format_BGR888), 70, 20);
    EXPECT_EQ(out32.convertToFormat(QImage::Format_BGR888), out24);
    EXPECT_EQ(px(out32, 3, 3) >> 24, 0xFFu);
    // Sources under 4 pixels repeat their edges instead of reading outside.
    QImage tiny(2, 1, QImage::Format_BGR888);
    tiny.fill(QColor(10, 20, 30));
    const QImage up = resampled(tiny, 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(up.pixelColor(x, y), QColor(10, 20, 30)) << x << "," << y;
}
