/*
 * Checks the per-pixel effects (gamma, grey, inverse, RGB shift, colour and picture blends) and
 * the blend colour items against formulas written out per byte. Most tests run an effect on a copy
 * of a noise or all-colour image and compare the whole result with an image built by
 * `expectBytewise`, which applies a per-byte lambda to a copy of the input. The last test runs
 * every transform on images that still share their pixels with one source, then checks both the
 * source and each result.
 */
#include "EffectTestImages.h"
#include "effects/AlphaBlend.h"
#include "effects/GammaTransform.h"
#include "effects/GreyTransform.h"
#include "effects/InverseTransform.h"
#include "effects/RgbShift.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <vector>

using namespace orvex;
using namespace effects_test;

namespace {

// Every byte of `after` against `expect` applied to the same byte of
// `before`, the fourth byte unchanged.
template <typename F>
void expectBytewise(const QImage &before, const QImage &after, F expect)
{
    // ASSERT returns from the helper on a size mismatch, so the loops below never index past a
    // smaller image.
    ASSERT_EQ(before.size(), after.size());
    // Starting from a copy keeps the size, format and every fourth byte of `before`; only colour
    // bytes are rewritten.
    QImage want = before.copy();
    for (int y = 0; y < before.height(); ++y) {
        uchar *w = want.scanLine(y);
        // x counts bytes, four per pixel, so x % 4 is the byte's place in the pixel; the offset
        // tables below list places 0, 1, 2 as blue, green, red.
        for (int x = 0; x < before.width() * 4; ++x)
            if (x % 4 != 3)
                w[x] = uchar(expect(x % 4, w[x]));
    }
    EXPECT_EQ(after, want);
}

// The gamma correction written out per byte.
int referenceGamma(int position, int v)
{
    // Position 8 gives gamma 1.0, the identity row in the examples; position 0 gives 0.2.
    const double gamma = double((long double)(position + 2) * 0.1L);
    // Adding 0.5 and truncating rounds half up. Position 0, v = 128: (128/255)^5 is about 0.0319,
    // times 255 is about 8.13, giving 8 as in the first example row.
    return int(std::trunc(255.0L * std::pow((long double)v / 255.0L, 1.0L / gamma) + 0.5L));
}

} // namespace

TEST(Gamma, ExamplesOnSevenValues)
{
    const int in[7] = {0, 1, 64, 128, 200, 254, 255};
    const struct {
        int position;
        int out[7];
    } cases[] = {
        {0, {0, 0, 0, 8, 76, 250, 255}},        {3, {0, 0, 16, 64, 157, 253, 255}},
        {8, {0, 1, 64, 128, 200, 254, 255}},    {18, {0, 16, 128, 181, 226, 254, 255}},
        {48, {0, 84, 193, 222, 243, 255, 255}},
    };
    for (const auto &c : cases) {
        const auto table = gammaTable(c.position);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(table[in[i]], c.out[i]) << "position " << c.position << " v " << in[i];
    }
}

TEST(Gamma, TableTransformMatchesFormulaForEveryPositionAndByte)
{
    const QImage src = noise(300, 40);
    // The table is checked against the formula for all 256 bytes, then the transform on noise is
    // checked with that same table.
    for (int position = 0; position <= kGammaPositionMax; ++position) {
        int ref[256];
        const auto table = gammaTable(position);
        for (int v = 0; v < 256; ++v) {
            ref[v] = referenceGamma(position, v);
            ASSERT_EQ(table[v], ref[v]) << position << " " << v;
        }
        QImage img = src.copy();
        GammaTransform(img, position);
        expectBytewise(src, img, [&](int, int v) { return ref[v]; });
    }
}

TEST(Gamma, ValuePanelText)
{
    const QLocale c(QLocale::C);
    // The text is (position + 2) / 10 without trailing zeros (8 gives 1, 23 gives 2.5), with the
    // locale's decimal separator.
    EXPECT_EQ(gammaText(8, c), "1");
    EXPECT_EQ(gammaText(1, c), "0.3");
    EXPECT_EQ(gammaText(0, c), "0.2");
    EXPECT_EQ(gammaText(23, c), "2.5");
    EXPECT_EQ(gammaText(48, c), "5");
    EXPECT_EQ(gammaText(1, QLocale(QLocale::German)), "0,3");
}

TEST(Grey, PrimariesAndWhite)
{
    const struct {
        quint32 in;
        int grey;
    } cases[] = {{rgb(255, 255, 255), 255},
                 {rgb(255, 0, 0), 77},
                 {rgb(0, 255, 0), 149},
                 {rgb(0, 0, 255), 29},
                 {rgb(0, 0, 0), 0}};
    for (const auto &c : cases) {
        QImage img(1, 1, QImage::Format_RGB32);
        // The fourth byte is set to 0x5A so that the check below shows the transform leaves it
        // alone.
        setPx(img, 0, 0, (c.in & 0x00FFFFFFu) | 0x5A000000u);
        GreyTransform(img);
        EXPECT_EQ(px(img, 0, 0), 0x5A000000u | quint32(c.grey) * 0x010101u) << std::hex << c.in;
    }
}

TEST(Grey, MatchesFormulaAndIsIdempotent)
{
    const QImage src = allColours();
    QImage once = src.copy();
    GreyTransform(once);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const quint32 v = px(src, x, y);
            // Weights 77, 150 and 29 sum to 256; adding 128 rounds. Pure green: (150 * 255 + 128)
            // / 256 = 149.9, truncated to 149.
            const quint32 g = (77 * ((v >> 16) & 0xFF) + 150 * ((v >> 8) & 0xFF) + 29 * (v & 0xFF) + 128) / 256;
            ASSERT_EQ(px(once, x, y), (v & 0xFF000000u) | g * 0x010101u);
        }
    }
    // Since the weights sum to 256, a grey g maps to (256g + 128) / 256 = g, so a second pass
    // changes nothing.
    QImage twice = once.copy();
    GreyTransform(twice);
    EXPECT_EQ(twice, once);
}

TEST(Inverse, EveryByteAndTwiceRestores)
{
    const QImage src = noise(700, 500);
    QImage img = src.copy();
    InverseTransform(img);
    expectBytewise(src, img, [](int, int v) { return 255 - v; });
    InverseTransform(img);
    EXPECT_EQ(img, src);
}

TEST(Rgb, ShiftTable)
{
    // Position 16 is no shift and each step is 16; the ends are held to ±255, so position 0 (which
    // would be -256) gives -255 and 32 gives 255.
    EXPECT_EQ(RgbShiftTable(0), -255);
    EXPECT_EQ(RgbShiftTable(1), -240);
    EXPECT_EQ(RgbShiftTable(15), -16);
    EXPECT_EQ(RgbShiftTable(16), 0);
    EXPECT_EQ(RgbShiftTable(17), 16);
    EXPECT_EQ(RgbShiftTable(31), 240);
    EXPECT_EQ(RgbShiftTable(32), 255);
    EXPECT_EQ(rgbShiftText(16), "0");
    EXPECT_EQ(rgbShiftText(0), "-255");
    EXPECT_EQ(rgbShiftText(20), "64");
}

TEST(Rgb, ClampsPerChannel)
{
    const struct {
        int r, g, b; // positions
        quint32 in, out;
    } cases[] = {
        {16, 16, 16, rgb(12, 34, 56), rgb(12, 34, 56)}, {0, 16, 16, rgb(250, 34, 56), rgb(0, 34, 56)},
        {32, 16, 16, rgb(3, 34, 56), rgb(255, 34, 56)}, {17, 16, 16, rgb(250, 34, 56), rgb(255, 34, 56)},
        {15, 16, 16, rgb(10, 34, 56), rgb(0, 34, 56)},  {16, 31, 16, rgb(1, 10, 2), rgb(1, 250, 2)},
        {16, 31, 16, rgb(1, 20, 2), rgb(1, 255, 2)},    {16, 16, 0, rgb(1, 2, 255), rgb(1, 2, 0)},
    };
    for (const auto &c : cases) {
        QImage img(1, 1, QImage::Format_RGB32);
        // The fourth byte 0x12 must come through unchanged, like the 0x5A in the grey test.
        setPx(img, 0, 0, (c.in & 0x00FFFFFFu) | 0x12000000u);
        RgbShift(img, c.r, c.g, c.b);
        EXPECT_EQ(px(img, 0, 0), (c.out & 0x00FFFFFFu) | 0x12000000u) << c.r << " " << c.g << " " << c.b;
    }
}

TEST(Rgb, EveryPositionMatchesClampedSum)
{
    const QImage src = noise(256, 20, 7);
    for (int p = 0; p <= kRgbPositionMax; ++p) {
        QImage img = src.copy();
        // Each channel gets a different position; (p * 7) % 33 also stays within 0..32.
        RgbShift(img, p, 32 - p, (p * 7) % 33);
        // RgbShift takes red, green, blue, but the lambda indexes by byte place, so the offsets
        // are listed in reverse.
        const int off[3] = {RgbShiftTable((p * 7) % 33), RgbShiftTable(32 - p), RgbShiftTable(p)}; // blue, green, red
        expectBytewise(src, img, [&](int c, int v) { return std::clamp(v + off[c], 0, 255); });
    }
}

TEST(Alpha, DivisorsDrift)
{
    const auto d = AlphaDivisorTable();
    EXPECT_EQ(d[0], 1.0f);
    // The divisor at 20 lands just under 3 rather than on it, yet 41 and 42 are exactly 10 and 20.
    EXPECT_FLOAT_EQ(d[20], 2.9999993f);
    EXPECT_NE(d[20], 3.0f);
    EXPECT_EQ(d[40], 5.0f);
    EXPECT_EQ(d[41], 10.0f);
    EXPECT_EQ(d[42], 20.0f);
    EXPECT_EQ(AlphaDivisorTable(true)[42], 256.0f);
}

TEST(Alpha, TheFortyThreeAlphas)
{
    const int expected[43] = {255, 231, 212, 196, 182, 169, 159, 149, 141, 134, 127, 121, 115, 110, 106,
                              102, 98,  94,  91,  87,  85,  82,  79,  77,  75,  72,  70,  68,  67,  65,
                              63,  62,  60,  59,  57,  56,  55,  54,  53,  52,  51,  25,  12};
    // The expected alphas agree with 255 over the divisor, truncated: 255 / 10 = 25.5 gives 25 at
    // 41, and 255 / 20 = 12.75 gives 12 at 42.
    for (int p = 0; p <= kBlendPositionMax; ++p) {
        EXPECT_EQ(blendAlpha(p), expected[p]) << p;
        // The preview differs only at the last position, where 255 / 256 truncates to 0.
        EXPECT_EQ(previewAlpha(p), p == 42 ? 0 : expected[p]) << p;
    }
}

TEST(Alpha, LastPositionShowsZeroButAppliesTwelve)
{
    QImage preview(4, 4, QImage::Format_RGB32), applied;
    preview.fill(rgb(0, 0, 0));
    applied = preview.copy();
    BlendColor(preview, qRgb(255, 255, 255), previewAlpha(42));
    BlendColor(applied, qRgb(255, 255, 255), blendAlpha(42));
    EXPECT_EQ(px(preview, 1, 1), rgb(0, 0, 0));
    // White over black at alpha 12 gives 255 * 12 / 255 = 12 in each channel.
    EXPECT_EQ(px(applied, 1, 1), rgb(12, 12, 12));
}

TEST(Alpha, ColourBlendBytes)
{
    const QImage src = noise(200, 30, 3);
    for (int alpha : {255, 127, 85, 12, 0}) {
        QImage img = src.copy();
        const QRgb colour = qRgb(200, 100, 50);
        BlendColor(img, colour, alpha);
        const int c[3] = {50, 100, 200};
        // Both terms are divided by 255 and truncated separately before adding, so the sum can
        // fall one short of the rounded blend.
        expectBytewise(src, img, [&](int ch, int v) { return c[ch] * alpha / 255 + v * (255 - alpha) / 255; });
    }
    QImage black(1, 1, QImage::Format_RGB32);
    black.fill(rgb(0, 0, 0));
    BlendColor(black, qRgb(255, 255, 255), blendAlpha(20));
    // blendAlpha(20) is 85, so white over black gives 255 * 85 / 255 = 85.
    EXPECT_EQ(px(black, 0, 0), rgb(85, 85, 85));
}

TEST(Alpha, PictureBlend)
{
    QImage under = noise(20, 10, 5), picture = noise(8, 6, 9);
    const QImage before = under.copy();
    // At alpha 255 the picture's colour bytes replace those of the 8 x 6 corner at the origin, the
    // fourth byte stays as it was, and pixels outside the corner are untouched.
    BlendPicture(under, picture, blendAlpha(0), QPoint(0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const quint32 want = (x < 8 && y < 6) ? ((px(before, x, y) & 0xFF000000u) | (px(picture, x, y) & 0xFFFFFFu))
                                                  : px(before, x, y);
            ASSERT_EQ(px(under, x, y), want) << x << "," << y;
        }
    QImage half(1, 1, QImage::Format_RGB32), pic(1, 1, QImage::Format_RGB32);
    half.fill(rgb(0, 0, 0));
    pic.fill(rgb(255, 255, 255));
    BlendPicture(half, pic, blendAlpha(10));
    // blendAlpha(10) is 127: 255 * 127 / 255 + 0 = 127.
    EXPECT_EQ(px(half, 0, 0), rgb(127, 127, 127));
}

TEST(Alpha, ColourItems)
{
    const QRgb silver = qRgb(192, 192, 192);
    EXPECT_EQ(customColorCaption(silver), "192 192 192");
    EXPECT_EQ(customColorCaption(qRgb(1, 2, 3)), "1 2 3");
    // Fixed colours map to their own item; item 8 is the custom colour, and a colour matching
    // neither falls back to item 0.
    EXPECT_EQ(blendItemFor(qRgb(255, 255, 255), silver), 0);
    EXPECT_EQ(blendItemFor(qRgb(0, 128, 0), silver), 3);
    EXPECT_EQ(blendItemFor(qRgb(255, 255, 0), silver), 5);
    EXPECT_EQ(blendItemFor(qRgb(0, 255, 255), silver), 7);
    EXPECT_EQ(blendItemFor(silver, silver), 8);
    EXPECT_EQ(blendItemFor(qRgb(1, 2, 3), qRgb(1, 2, 3)), 8);
    EXPECT_EQ(blendItemFor(qRgb(1, 2, 3), silver), 0);
    // A custom colour equal to a fixed one shows the fixed item.
    EXPECT_EQ(blendItemFor(qRgb(255, 0, 0), qRgb(255, 0, 0)), 2);
    // Item 6 is magenta, and item 8 returns whatever custom colour is passed in.
    EXPECT_EQ(blendItemColor(6, silver), qRgb(255, 0, 255));
    EXPECT_EQ(blendItemColor(8, qRgb(9, 8, 7)), qRgb(9, 8, 7));
}

// A picture large enough to be split between threads, still sharing its
// pixels with another QImage: the transform must detach once and leave the
// other image alone.
TEST(Threads, SharedPictureIsDetachedOnce)
{
    const QImage src = noise(1200, 900, 17);
    // These assignments share the source's pixel data, so each transform below writes into shared
    // pixels unless it detaches first.
    QImage a = src, b = src, c = src, d = src, e = src;
    GreyTransform(a);
    InverseTransform(b);
    BlendColor(c, qRgb(10, 20, 30), 100);
    RgbShift(d, 3, 20, 31);
    GammaTransform(e, 40);
    // Comparing with a freshly made noise image shows that none of the five transforms wrote into
    // the shared pixels.
    EXPECT_EQ(src, noise(1200, 900, 17));
    const int offsets[3] = {RgbShiftTable(31), RgbShiftTable(20), RgbShiftTable(3)};
    expectBytewise(src, d, [&](int ch, int v) { return std::clamp(v + offsets[ch], 0, 255); });
    int ref[256];
    for (int v = 0; v < 256; ++v)
        ref[v] = referenceGamma(40, v);
    expectBytewise(src, e, [&](int, int v) { return ref[v]; });
    expectBytewise(src, b, [](int, int v) { return 255 - v; });
    const int colour[3] = {30, 20, 10};
    // blendByte here serves as the per-byte reference for BlendColor at alpha 100.
    expectBytewise(src, c, [&](int ch, int v) { return blendByte(colour[ch], v, 100); });
}
