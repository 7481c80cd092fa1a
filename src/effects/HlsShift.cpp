#include "effects/HlsShift.h"

#include "effects/EffectRows.h"
#include "effects/EffectText.h"

#include <algorithm>
#include <vector>

// The colour maths keeps every intermediate in 80-bit extended precision and
// rounds to a double only where a value is stored; the truncations that end
// each conversion depend on those roundings, so the order of the operations
// below is part of the effect and must not be "simplified".

namespace orvex {

namespace {

using ext = long double;

constexpr ext kOver255 = 1.0L / 255.0L;
constexpr ext kOver510 = 1.0L / 510.0L;
constexpr ext kOver60 = 1.0L / 60.0L;

double tenth(int steps)
{
    return double(steps) / 10.0;
} // the double nearest to steps / 10

double clamp01(double v)
{
    return v < 0 ? 0.0 : (v > 1 ? 1.0 : v);
}

// trunc to a byte.  A direct conversion of an extended value to an integer
// switches the x87 rounding mode twice, which costs more than the rest of the
// pixel; the conversion through a double is exact after the correction,
// because the double is within one unit of the value.
inline quint8 truncByte(ext v)
{
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    int i = int(double(v));
    if ((ext)i > v)
        --i;
    return quint8(i);
}

struct Offsets {
    double hue, lightness, saturation;
};

// Lightness and saturation after the shift, and what follows from them.
struct Tone {
    double m1 = 0, m2 = 0;
    bool grey = false; // S is not above 0: every channel is `greyByte`
    quint8 greyByte = 0;
    quint8 lowByte = 0;  // the channel byte where the hue gives m1
    quint8 highByte = 0; // ... and m2
};

Tone toneFor(double L, double S, const Offsets &o)
{
    Tone t;
    const double Ls = clamp01(double((ext)L + (ext)o.lightness));
    const double Ss = clamp01(double((ext)S + (ext)o.saturation));
    if (!(Ss > 0)) {
        t.grey = true;
        t.greyByte = truncByte((ext)Ls * 255.0L);
        return t;
    }
    if (Ls <= 0.5)
        t.m2 = double((ext)Ls * (ext)Ss + (ext)Ls);
    else
        t.m2 = double((ext)Ls + (ext)Ss - (ext)Ls * (ext)Ss);
    t.m1 = double(2.0L * (ext)Ls - (ext)t.m2);
    t.lowByte = truncByte((ext)t.m1 * 255.0L);
    t.highByte = truncByte((ext)t.m2 * 255.0L);
    return t;
}

// Lightness and saturation of a coloured pixel (min < max), before the shift.
void lightnessSaturation(int mn, int mx, double &L, double &S)
{
    L = double((ext)(mn + mx) * kOver510);
    if (L > 0.5)
        S = double((ext)(mx - mn) / (ext)(510 - mn - mx));
    else
        S = double((ext)(mx - mn) / (ext)(mn + mx));
}

enum Top { TopRed, TopGreen, TopBlue };

// Hue of a coloured pixel after the shift and the clamp to 0..360.
double shiftedHue(int r, int g, int b, int mn, int mx, Top top, double hueShift)
{
    const ext span = ext(mx - mn);
    double H;
    switch (top) {
    case TopRed: H = double(ext(60 * (g - b)) / span + 360.0L); break;
    case TopGreen: H = double(ext(60 * (b - r)) / span + 120.0L); break;
    default: H = double(ext(60 * (r - g)) / span + 240.0L); break;
    }
    if (H >= 360)
        H = double((ext)H - 360.0L);
    double Hp = double((ext)H + (ext)hueShift);
    if (Hp < 0)
        Hp = 0;
    else if (Hp > 360)
        Hp = 360;
    return Hp;
}

// HlsChannel with the two flat parts of the hue circle read from the tone.
inline quint8 channel(ext hueSum, const Tone &t)
{
    double h = double(hueSum);
    if (h >= 360)
        h = double((ext)h - 360.0L);
    else if (h < 0)
        h = double((ext)h + 360.0L);
    if (h < 60) {
        const double c = double((ext)t.m1 + ((ext)t.m2 - (ext)t.m1) * (ext)h * kOver60);
        return truncByte((ext)c * 255.0L);
    }
    if (h < 180)
        return t.highByte;
    if (h < 240) {
        const double c = double((ext)t.m1 + ((ext)t.m2 - (ext)t.m1) * (240.0L - (ext)h) * kOver60);
        return truncByte((ext)c * 255.0L);
    }
    return t.lowByte;
}

inline Bgr fromTone(double Hp, const Tone &t)
{
    if (t.grey)
        return Bgr{t.greyByte, t.greyByte, t.greyByte};
    return Bgr{channel((ext)Hp - 120.0L, t), channel((ext)Hp, t), channel((ext)Hp + 120.0L, t)};
}

inline void minMax(int r, int g, int b, int &mn, int &mx, Top &top)
{
    if (g > r) {
        mn = r;
        mx = g;
        top = TopGreen;
    } else {
        mn = g;
        mx = r;
        top = TopRed;
    }
    if (b < mn)
        mn = b;
    else if (b > mx) {
        mx = b;
        top = TopBlue;
    }
}

Bgr shiftPixel(int r, int g, int b, const Offsets &o)
{
    int mn, mx;
    Top top;
    minMax(r, g, b, mn, mx, top);
    if (mn == mx) {
        const double L = double((ext)mn * kOver255);
        const Tone t = toneFor(L, 0.0, o);
        double Hp = double((ext)0.0 + (ext)o.hue);
        Hp = Hp < 0 ? 0 : (Hp > 360 ? 360 : Hp);
        return fromTone(Hp, t);
    }
    double L, S;
    lightnessSaturation(mn, mx, L, S);
    const Tone t = toneFor(L, S, o);
    if (t.grey)
        return fromTone(0, t);
    return fromTone(shiftedHue(r, g, b, mn, mx, top, o.hue), t);
}

// Position of the pair (min, max), min < max, in a triangular table: small
// enough to stay in the core's cache.
constexpr size_t toneIndex(int mn, int mx)
{
    return size_t(mx) * size_t(mx - 1) / 2 + size_t(mn);
}

Offsets offsetsFor(int h, int l, int s)
{
    return Offsets{HueShiftTable(h), LightnessShiftTable(l), SaturationShiftTable(s)};
}

} // namespace

double HueShiftTable(int position)
{
    return -150.0 + 10.0 * std::clamp(position, 0, kHuePositionMax);
}
double LightnessShiftTable(int position)
{
    return tenth(std::clamp(position, 0, kLightnessPositionMax) - 10);
}
double SaturationShiftTable(int position)
{
    return tenth(std::clamp(position, 0, kSaturationPositionMax) - 10);
}

quint8 HlsChannel(double hue, double m2, double m1)
{
    Tone t;
    t.m1 = m1;
    t.m2 = m2;
    t.lowByte = truncByte((ext)m1 * 255.0L);
    t.highByte = truncByte((ext)m2 * 255.0L);
    return channel((ext)hue, t);
}

Bgr hlsShiftPixel(int red, int green, int blue, double hueShift, double lightnessShift, double saturationShift)
{
    return shiftPixel(red, green, blue, Offsets{hueShift, lightnessShift, saturationShift});
}

void HlsShift(QImage &bitmap, int huePosition, int lightnessPosition, int saturationPosition, int y0, int y1)
{
    ensureEffectFormat(bitmap);
    if (bitmap.isNull())
        return;
    if (y1 < 0 || y1 > bitmap.height())
        y1 = bitmap.height();
    y0 = std::max(0, y0);
    const Offsets o = offsetsFor(huePosition, lightnessPosition, saturationPosition);
    const int w = bitmap.width();

    // Lightness and saturation depend only on the smallest and the largest
    // byte, and grey pixels only on their level: both are tabulated once for
    // a large image, leaving the hue and at most two ramp values per pixel.
    const bool tabulate = qint64(w) * (y1 - y0) >= 65536;
    std::vector<Tone> tones;
    std::vector<Bgr> greys;
    if (tabulate) {
        tones.resize(toneIndex(0, 256));
        for (int mx = 1; mx < 256; ++mx) {
            for (int mn = 0; mn < mx; ++mn) {
                double L, S;
                lightnessSaturation(mn, mx, L, S);
                tones[toneIndex(mn, mx)] = toneFor(L, S, o);
            }
        }
        greys.resize(256);
        for (int v = 0; v < 256; ++v)
            greys[v] = shiftPixel(v, v, v, o);
    }

    const RowAccess rows(bitmap);
    forEachRowBand(y0, y1, w, [&](int a, int b) {
        // Screens repeat their colours: a direct-mapped memo of recent
        // colours skips the conversion for most pixels.
        constexpr int kMemoBits = 12;
        std::vector<quint32> memoIn(size_t(1) << kMemoBits, 0xFFFFFFFFu), memoOut(size_t(1) << kMemoBits);
        for (int y = a; y < b; ++y) {
            quint32 *p = reinterpret_cast<quint32 *>(rows[y]);
            for (int x = 0; x < w; ++x) {
                const quint32 v = p[x];
                const quint32 rgb = v & 0x00FFFFFFu;
                const size_t slot = (rgb * 2654435761u) >> (32 - kMemoBits);
                if (memoIn[slot] == rgb) {
                    p[x] = (v & 0xFF000000u) | memoOut[slot];
                    continue;
                }
                const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), bl = int(rgb & 0xFF);
                Bgr out;
                if (!tabulate) {
                    out = shiftPixel(r, g, bl, o);
                } else {
                    int mn, mx;
                    Top top;
                    minMax(r, g, bl, mn, mx, top);
                    if (mn == mx) {
                        out = greys[mn];
                    } else {
                        const Tone &t = tones[toneIndex(mn, mx)];
                        out = t.grey ? fromTone(0, t) : fromTone(shiftedHue(r, g, bl, mn, mx, top, o.hue), t);
                    }
                }
                const quint32 result = (quint32(out.red) << 16) | (quint32(out.green) << 8) | out.blue;
                memoIn[slot] = rgb;
                memoOut[slot] = result;
                p[x] = (v & 0xFF000000u) | result;
            }
        }
    });
}

QString hueShiftText(int position, const QLocale &locale)
{
    return generalNumberText(HueShiftTable(position), locale);
}
QString lightnessShiftText(int position, const QLocale &locale)
{
    return generalNumberText(LightnessShiftTable(position), locale);
}
QString saturationShiftText(int position, const QLocale &locale)
{
    return generalNumberText(SaturationShiftTable(position), locale);
}

} // namespace orvex
