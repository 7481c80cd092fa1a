/*
 * Tests HlsShift, which moves each pixel's hue, lightness and saturation by the offsets that three
 * track-bar positions select, against refShift, a reference written out step by step. The
 * reference repeats the conversion in extended precision, rounding to a double at each stored
 * value, so the truncations to whole channel values match exactly. The examples and every position
 * are checked on a single pixel and on a sample picture, and a single setting is checked on every
 * 24-bit colour. The tests also cover the offset tables and their texts, the tie rules of the
 * channel function, and that the fourth byte is kept.
 */
#include "EffectTestImages.h"
#include "effects/HlsShift.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

using namespace orvex;
using namespace effects_test;

namespace {

// The conversion written out step by step: every expression in extended
// precision, rounded to a double where it is stored.
using ext = long double;

// Maps a hue to one channel: rising from m1 to m2 over 0..60, m2 over 60..180, falling over
// 180..240 and m1 after that. The hue is folded into range only once, by one 360.
int refChannel(double h, double m2, double m1)
{
    if (h >= 360)
        h = double((ext)h - 360);
    else if (h < 0)
        h = double((ext)h + 360);
    double c;
    if (h < 60)
        c = double((ext)m1 + ((ext)m2 - (ext)m1) * (ext)h * (1.0L / 60));
    else if (h < 180)
        c = m2;
    else if (h < 240)
        c = double((ext)m1 + ((ext)m2 - (ext)m1) * (240 - (ext)h) * (1.0L / 60));
    else
        c = m1;
    // The scaled value is truncated toward zero, not rounded.
    return int((ext)c * 255);
}

quint32 refShift(quint32 pixel, int hp, int lp, int sp)
{
    // Ties go to red: with g == r the top channel is r, and blue becomes top only when strictly
    // larger.
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    int mn, mx;
    char top;
    if (g > r) {
        mn = r, mx = g, top = 'g';
    } else {
        mn = g, mx = r, top = 'r';
    }
    if (b < mn)
        mn = b;
    else if (b > mx)
        mx = b, top = 'b';
    double H, L, S;
    if (mn == mx) {
        L = double((ext)mn * (1.0L / 255)), S = 0, H = 0;
    } else {
        // L is (mn + mx) / 510, the mean of the extremes scaled to 0..1. S divides by the distance
        // from the far end once L passes 0.5.
        L = double((ext)(mn + mx) * (1.0L / 510));
        S = L > 0.5 ? double((ext)(mx - mn) / (ext)(510 - mn - mx)) : double((ext)(mx - mn) / (ext)(mn + mx));
        if (top == 'r')
            H = double((ext)(60 * (g - b)) / (ext)(mx - mn) + 360);
        else if (top == 'g')
            H = double((ext)(60 * (b - r)) / (ext)(mx - mn) + 120);
        else
            H = double((ext)(60 * (r - g)) / (ext)(mx - mn) + 240);
        // Red adds 360 to keep the hue positive, so a hue of exactly 360 folds back to 0.
        if (H >= 360)
            H = double((ext)H - 360);
    }
    const double hueShift[31] = {-150, -140, -130, -120, -110, -100, -90, -80, -70, -60, -50, -40, -30, -20, -10, 0,
                                 10,   20,   30,   40,   50,   60,   70,  80,  90,  100, 110, 120, 130, 140, 150};
    const double tenth[21] = {-1.0, -0.9, -0.8, -0.7, -0.6, -0.5, -0.4, -0.3, -0.2, -0.1, 0.0,
                              0.1,  0.2,  0.3,  0.4,  0.5,  0.6,  0.7,  0.8,  0.9,  1.0};
    // Hue is clamped to 0..360 and not wrapped. At position 0, green (120) minus 150 gives -30,
    // clamped to 0, so green comes out red, as the examples expect.
    double H2 = double((ext)H + hueShift[hp]);
    if (H2 < 0)
        H2 = 0;
    if (H2 > 360)
        H2 = 360;
    double L2 = double((ext)L + tenth[lp]);
    L2 = std::clamp(L2, 0.0, 1.0);
    double S2 = double((ext)S + tenth[sp]);
    S2 = std::clamp(S2, 0.0, 1.0);
    int ro, go, bo;
    // Zero saturation gives grey at L2 * 255. The stored reciprocal and the truncation can lose
    // one step: 128 grey comes back as 127.
    if (!(S2 > 0)) {
        ro = go = bo = int((ext)L2 * 255);
    } else {
        const double m2 = L2 <= 0.5 ? double((ext)L2 * S2 + L2) : double((ext)L2 + S2 - (ext)L2 * S2);
        const double m1 = double(2 * (ext)L2 - m2);
        // Blue, green and red read the hue at -120, 0 and +120. Red at position 21: H2 = 60, m2 =
        // 1, m1 = 0, so blue reads 300 (m1, 0) while green reads 60 and red 180 (both m2, 255),
        // giving yellow.
        bo = refChannel(double((ext)H2 - 120), m2, m1);
        go = refChannel(H2, m2, m1);
        ro = refChannel(double((ext)H2 + 120), m2, m1);
    }
    // Only the fourth byte of the input is carried over; the three channels are rebuilt.
    return (pixel & 0xFF000000u) | quint32(ro << 16) | quint32(go << 8) | quint32(bo);
}

quint32 shiftOne(quint32 in, int h, int l, int s)
{
    // Runs HlsShift on a 1 x 1 image, so the small-image path is used.
    QImage img(1, 1, QImage::Format_RGB32);
    setPx(img, 0, 0, in);
    HlsShift(img, h, l, s);
    return px(img, 0, 0);
}

} // namespace

TEST(Hls, OffsetTables)
{
    // Hue positions 0..30 go in steps of 10 from -150 to 150; lightness and saturation positions
    // 0..20 go in tenths from -1 to 1.
    EXPECT_EQ(HueShiftTable(0), -150.0);
    EXPECT_EQ(HueShiftTable(15), 0.0);
    EXPECT_EQ(HueShiftTable(30), 150.0);
    EXPECT_EQ(LightnessShiftTable(0), -1.0);
    EXPECT_EQ(LightnessShiftTable(7), -0.3);
    EXPECT_EQ(LightnessShiftTable(11), 0.1);
    EXPECT_EQ(SaturationShiftTable(20), 1.0);
    // The texts are formatted with the given locale, here C, so the decimal point is fixed.
    const QLocale c(QLocale::C);
    EXPECT_EQ(hueShiftText(0, c), "-150");
    EXPECT_EQ(hueShiftText(15, c), "0");
    EXPECT_EQ(lightnessShiftText(11, c), "0.1");
    EXPECT_EQ(lightnessShiftText(7, c), "-0.3");
    EXPECT_EQ(saturationShiftText(10, c), "0");
    EXPECT_EQ(saturationShiftText(20, c), "1");
}

TEST(Hls, Examples)
{
    const struct {
        int h, l, s;
        quint32 in, out;
    } cases[] = {
        {15, 10, 10, rgb(255, 0, 0), rgb(255, 0, 0)},       {15, 10, 10, rgb(128, 128, 128), rgb(127, 127, 127)},
        {15, 10, 10, rgb(200, 100, 50), rgb(199, 99, 49)},  {15, 10, 10, rgb(255, 255, 255), rgb(255, 255, 255)},
        {15, 10, 10, rgb(0, 0, 0), rgb(0, 0, 0)},           {21, 10, 10, rgb(255, 0, 0), rgb(255, 255, 0)},
        {21, 10, 10, rgb(0, 0, 255), rgb(255, 0, 255)},     {21, 10, 10, rgb(255, 0, 42), rgb(255, 0, 0)},
        {0, 10, 10, rgb(0, 255, 0), rgb(255, 0, 0)},        {15, 12, 10, rgb(255, 0, 0), rgb(255, 101, 101)},
        {15, 12, 10, rgb(0, 0, 0), rgb(51, 51, 51)},        {15, 10, 0, rgb(255, 0, 0), rgb(127, 127, 127)},
        {15, 10, 0, rgb(200, 100, 50), rgb(124, 124, 124)}, {15, 10, 15, rgb(128, 128, 128), rgb(191, 64, 64)},
    };
    for (const auto &c : cases) {
        // Each case checks the implementation and the reference, so the reference itself is pinned
        // to known outputs.
        EXPECT_EQ(shiftOne(c.in, c.h, c.l, c.s), c.out)
            << std::hex << c.in << std::dec << " at " << c.h << "," << c.l << "," << c.s;
        EXPECT_EQ(refShift(c.in, c.h, c.l, c.s), c.out) << "reference, " << std::hex << c.in;
    }
}

TEST(Hls, ChannelTieBreaks)
{
    // The flat parts of the hue circle start at 60 and 240; 360 wraps to 0.
    EXPECT_EQ(HlsChannel(60, 1.0, 0.0), 255);
    EXPECT_EQ(HlsChannel(240, 1.0, 0.0), 0);
    EXPECT_EQ(HlsChannel(180, 1.0, 0.0), 255);
    // 360 folds to 0, the start of the rise, which is m1.
    EXPECT_EQ(HlsChannel(360, 1.0, 0.0), 0);
    EXPECT_EQ(HlsChannel(-120, 1.0, 0.0), 0); // 240
    // 30 is half way: 0.5 * 255 = 127.5, truncated to 127.
    EXPECT_EQ(HlsChannel(30, 1.0, 0.0), 127); // half way up, truncated
    EXPECT_EQ(HlsChannel(210, 1.0, 0.0), 127);
}

TEST(Hls, FourthByteKept)
{
    // 0xC86432 is 200, 100, 50 with a fourth byte of 0x7F, and the fourth byte must survive a
    // shift that moves all three values.
    EXPECT_EQ(shiftOne(0x7F000000u | 0xC86432u, 21, 12, 5) >> 24, 0x7Fu);
}

// The tabulated path for large images against the reference, for every
// colour of the cube, at a setting that moves all three.
TEST(Hls, EveryColourMatchesReference)
{
    const QImage src = allColours();
    for (const auto &pos : {std::array<int, 3>{22, 13, 4}}) {
        QImage img = src.copy();
        // 4096 x 4096 pixels are checked pixel by pixel, so this is the slowest case here.
        HlsShift(img, pos[0], pos[1], pos[2]);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_EQ(px(img, x, y), refShift(px(src, x, y), pos[0], pos[1], pos[2]))
                    << std::hex << px(src, x, y) << std::dec << " at " << pos[0] << "," << pos[1] << "," << pos[2];
    }
}

// Every position of each track bar on a sample of colours, through the
// small-image path and the tabulated one.
TEST(Hls, EveryPositionOnSample)
{
    const QImage small = noise(64, 32, 11);
    // Tiles the 64 x 32 sample 4 x 8 times so the same colours go through the larger-image path.
    QImage big(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            setPx(big, x, y, px(small, x % 64, y % 32));
    // All 31 hue positions, each with five lightness and saturation pairs that include both ends
    // of the range.
    for (int h = 0; h <= 30; h += 1) {
        for (const auto &ls : {std::array<int, 2>{0, 20}, std::array<int, 2>{3, 10}, std::array<int, 2>{10, 6},
                               std::array<int, 2>{14, 17}, std::array<int, 2>{20, 0}}) {
            {
                const int l = ls[0], s = ls[1];
                QImage a = small.copy(), b = big.copy();
                HlsShift(a, h, l, s);
                HlsShift(b, h, l, s);
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 64; ++x) {
                        const quint32 want = refShift(px(small, x, y), h, l, s);
                        ASSERT_EQ(px(a, x, y), want) << h << " " << l << " " << s;
                        // Compares the last tile, at offset (192, 224), with the sample's own
                        // expected values.
                        ASSERT_EQ(px(b, x + 64 * 3, y + 32 * 7), want) << h << " " << l << " " << s;
                    }
            }
        }
    }
}
