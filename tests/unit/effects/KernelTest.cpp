/*
 * Tests the 3 x 3 convolution behind relief, sharpness and smooth against referenceFilter, a
 * version written out pixel by pixel. The kernels are fetched with kernelFor by family and item,
 * and ApplyKernel filters a source into a separate output. Small cases pin the rounding: the sum
 * is divided toward zero, the offset is added, results above 255 become 254 and below 0 become 0.
 * Border pixels and the fourth byte must stay as they were, and pictures with no inner pixel come
 * back unchanged.
 */
#include "EffectTestImages.h"
#include "effects/Kernel3x3.h"

#include <gtest/gtest.h>

using namespace orvex;
using namespace effects_test;

namespace {

// The filter written out: every inner pixel, channel by channel, from the
// unfiltered source.
QImage referenceFilter(const QImage &s, const Kernel3x3 &k)
{
    // The output starts as a copy, so the outer ring and the fourth byte of every pixel are never
    // written.
    QImage d = s.copy();
    for (int y = 1; y < s.height() - 1; ++y) {
        for (int x = 1; x < s.width() - 1; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Reads from the unfiltered source, so a pixel written earlier never feeds its
                // neighbours.
                auto at = [&](int dx, int dy) { return int(s.constScanLine(y + dy)[4 * (x + dx) + c]); };
                // The first three weights apply to the row below (dy = +1) and the last three to
                // the row above, so a kernel's top row weighs the lower neighbours.
                const int n[9] = {at(-1, 1), at(0, 1),   at(1, 1),  at(-1, 0), at(0, 0),
                                  at(1, 0),  at(-1, -1), at(0, -1), at(1, -1)};
                int sum = 0;
                for (int i = 0; i < 9; ++i)
                    sum += n[i] * k.k[i];
                // Integer division truncates toward zero: -1 / 2 is 0.
                int v = sum / k.Divisor + k.Offset;
                // Above 255 gives 254, not 255: the sharpness centre case of 459 gives 254.
                v = v > 255 ? 254 : (v < 0 ? 0 : v);
                d.scanLine(y)[4 * x + c] = uchar(v);
            }
        }
    }
    return d;
}

QImage flat(int w, int h, quint32 colour)
{
    // ARGB32 keeps whatever fourth byte is given, so the tests can check it passes through.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPx(img, x, y, colour);
    return img;
}

QImage filtered(const QImage &src, KernelFamily f, int item)
{
    QImage out;
    // The output image is filled in by ApplyKernel.
    ApplyKernel(src, out, kernelFor(f, item));
    return out;
}

int red(const QImage &img, int x, int y)
{
    // Only red is compared: the pictures these tests build are grey, so all three channels agree.
    return (px(img, x, y) >> 16) & 0xFF;
}

} // namespace

TEST(Kernel, TenKernelsAndCaptions)
{
    // Four relief, three sharpness and three smooth captions make the ten kernels.
    EXPECT_EQ(kernelCaptions(KernelFamily::Relief), QStringList({"Laplas", "90°", "135°", "270°"}));
    EXPECT_EQ(kernelCaptions(KernelFamily::Sharpness), QStringList({"1", "2", "3"}));
    EXPECT_EQ(kernelCaptions(KernelFamily::Smooth), QStringList({"1", "2", "Gauss smooth"}));
    const Kernel3x3 k135 = kernelFor(KernelFamily::Relief, 2);
    // The 135° relief uses the pixel below minus the pixel above, halved, plus 128.
    EXPECT_EQ(k135.k, (std::array<int, 9>{0, 1, 0, 0, 0, 0, 0, -1, 0}));
    EXPECT_EQ(k135.Divisor, 2);
    EXPECT_EQ(k135.Offset, 128);
    EXPECT_EQ(kernelFor(KernelFamily::Smooth, 2).k, (std::array<int, 9>{0, 1, 0, 1, 4, 1, 0, 1, 0}));
    EXPECT_EQ(kernelFor(KernelFamily::Sharpness, 1).Divisor, 7);
}

TEST(Kernel, ConvolvePixelRoundsTowardZeroAndClampsTo254)
{
    const Kernel3x3 k135 = kernelFor(KernelFamily::Relief, 2);
    EXPECT_EQ(ConvolvePixel({0, 255, 0, 0, 0, 0, 0, 0, 0}, k135), 255); // 127 + 128
    EXPECT_EQ(ConvolvePixel({0, 0, 0, 0, 0, 0, 0, 255, 0}, k135), 1);   // -127 + 128
    EXPECT_EQ(ConvolvePixel({0, 0, 0, 0, 0, 0, 0, 1, 0}, k135), 128);   // -1 / 2 is 0
    const Kernel3x3 sharp = kernelFor(KernelFamily::Sharpness, 0);
    EXPECT_EQ(ConvolvePixel({0, 0, 0, 0, 255, 0, 0, 0, 0}, sharp), 254); // 459
    EXPECT_EQ(ConvolvePixel({0, 255, 0, 0, 0, 0, 0, 0, 0}, sharp), 0);   // -51
}

TEST(Kernel, FlatAreas)
{
    for (int v : {0, 1, 77, 200, 255}) {
        // The fourth byte 0xAB must pass through each kernel.
        const QImage src = flat(6, 5, 0xAB000000u | quint32(v) * 0x010101u);
        for (KernelFamily f : {KernelFamily::Relief, KernelFamily::Sharpness, KernelFamily::Smooth}) {
            for (int item = 0; item < kernelItemCount(f); ++item) {
                const QImage out = filtered(src, f, item);
                // A flat area gives 128 under each relief kernel and keeps its value under every
                // sharpness and smooth kernel.
                const int want = f == KernelFamily::Relief ? 128 : v;
                EXPECT_EQ(px(out, 2, 2), 0xAB000000u | quint32(want) * 0x010101u)
                    << int(f) << " " << item << " v " << v;
                EXPECT_EQ(px(out, 0, 2), px(src, 0, 2)); // border kept
            }
        }
    }
}

TEST(Kernel, SingleBrightPixelWithSharpness1)
{
    QImage src = flat(5, 5, rgb(0, 0, 0));
    setPx(src, 2, 2, rgb(255, 255, 255));
    const QImage out = filtered(src, KernelFamily::Sharpness, 0);
    // The centre reaches 459 and is limited to 254; its neighbours fall below zero and become 0.
    EXPECT_EQ(px(out, 2, 2), rgb(254, 254, 254));
    for (QPoint p : {QPoint(1, 2), QPoint(3, 2), QPoint(2, 1), QPoint(2, 3), QPoint(1, 1), QPoint(3, 3)})
        EXPECT_EQ(px(out, p.x(), p.y()), rgb(0, 0, 0));
}

TEST(Kernel, Relief135EdgesBothWays)
{
    // Black above, white below: the rows at the edge become 255, the others 128.
    QImage down = flat(5, 8, rgb(0, 0, 0));
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            setPx(down, x, y, rgb(255, 255, 255));
    QImage out = filtered(down, KernelFamily::Relief, 2);
    // At rows 3 and 4 the pixel below is white and the one above is black: (255 - 0) / 2 + 128 =
    // 255, not clipped. Rows 0 and 7 are border and are not checked.
    const int want[8] = {0, 128, 128, 255, 255, 128, 128, 255};
    for (int y = 1; y < 7; ++y)
        EXPECT_EQ(red(out, 2, y), want[y]) << "row " << y;
    // Upside down: the edge rows become 1.
    QImage up = flat(5, 8, rgb(255, 255, 255));
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            setPx(up, x, y, rgb(0, 0, 0));
    out = filtered(up, KernelFamily::Relief, 2);
    // Reversed, the edge rows give (0 - 255) / 2 + 128 = -127 + 128 = 1.
    const int wantUp[8] = {255, 128, 128, 1, 1, 128, 128, 0};
    for (int y = 1; y < 7; ++y)
        EXPECT_EQ(red(out, 2, y), wantUp[y]) << "row " << y;
}

TEST(Kernel, LaplasAboveRange)
{
    // A white pixel with three black neighbours below it: 3 x 255 + 128.
    QImage src = flat(5, 5, rgb(255, 255, 255));
    for (int x = 0; x < 5; ++x)
        for (int y = 3; y < 5; ++y)
            setPx(src, x, y, rgb(0, 0, 0));
    EXPECT_EQ(red(filtered(src, KernelFamily::Relief, 0), 2, 2), 254);
}

TEST(Kernel, Smooth1OnCheckerboard)
{
    QImage src(6, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            setPx(src, x, y, (x + y) % 2 ? rgb(255, 255, 255) : rgb(0, 0, 0));
    const QImage out = filtered(src, KernelFamily::Smooth, 0);
    // The quotient truncates: 113.3 becomes 113 and 141.7 becomes 141.
    EXPECT_EQ(red(out, 2, 2), 113); // four of 255 around a 0: 1020 / 9
    EXPECT_EQ(red(out, 3, 2), 141); // five of 255: 1275 / 9
}

TEST(Kernel, SmallBitmaps)
{
    const QImage two = noise(2, 2, 4);
    const QImage three = noise(3, 3, 4);
    for (KernelFamily f : {KernelFamily::Relief, KernelFamily::Sharpness, KernelFamily::Smooth}) {
        for (int item = 0; item < kernelItemCount(f); ++item) {
            // A 2 x 2 bitmap has no inner pixel, so every kernel leaves it as it is.
            EXPECT_EQ(filtered(two, f, item), two);
            const QImage out = filtered(three, f, item);
            // A 3 x 3 bitmap has one inner pixel, and only that pixel may change.
            EXPECT_EQ(out, referenceFilter(three, kernelFor(f, item)));
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 3; ++x) {
                    if (x != 1 || y != 1) {
                        EXPECT_EQ(px(out, x, y), px(three, x, y));
                    }
                }
            }
        }
    }
    // A single column has no inner pixel either.
    EXPECT_EQ(filtered(noise(1, 7), KernelFamily::Smooth, 0), noise(1, 7));
}

// The vectorised, threaded filter against the written-out one for all ten
// kernels, on a picture large enough to be split between threads.
TEST(Kernel, EveryKernelMatchesReference)
{
    // Odd sizes leave remainders after any split into vector widths or bands of rows.
    const QImage src = noise(1023, 517, 21);
    for (KernelFamily f : {KernelFamily::Relief, KernelFamily::Sharpness, KernelFamily::Smooth}) {
        for (int item = 0; item < kernelItemCount(f); ++item)
            EXPECT_EQ(filtered(src, f, item), referenceFilter(src, kernelFor(f, item))) << int(f) << " " << item;
    }
    // A kernel too heavy for 16-bit sums takes the plain path.
    Kernel3x3 heavy{{-20, 30, -20, 30, 9, 30, -20, 30, -20}, 3, 7};
    QImage out;
    ApplyKernel(src, out, heavy);
    EXPECT_EQ(out, referenceFilter(src, heavy));
}
