#pragma once

#include <QImage>
#include <QLocale>
#include <QString>

namespace orvex {

constexpr int kHuePositionMax = 30;
constexpr int kHuePositionDefault = 15;
constexpr int kLightnessPositionMax = 20;
constexpr int kLightnessPositionDefault = 10;
constexpr int kSaturationPositionMax = 20;
constexpr int kSaturationPositionDefault = 10;

// The offsets of the three track bars (positions outside their range count
// as the nearest end): hue -150 + 10 p degrees; lightness and saturation the
// double nearest to -1.0 + 0.1 p.
double HueShiftTable(int position);
double LightnessShiftTable(int position);
double SaturationShiftTable(int position);

// One colour byte from a hue (degrees, -360 .. 720) and the two lightness
// bounds m2 and m1 of the double-hexcone model.  Every step rounds to a
// double as it is stored and truncates at the end.
quint8 HlsChannel(double hue, double m2, double m1);

struct Bgr {
    quint8 blue = 0;
    quint8 green = 0;
    quint8 red = 0;
    bool operator==(const Bgr &) const = default;
};

// The shift of one pixel, by the offsets (not the positions).
Bgr hlsShiftPixel(int red, int green, int blue, double hueShift, double lightnessShift, double saturationShift);

// Converts every pixel to hue, lightness and saturation, adds the offsets of
// the three positions, clamps (the hue to 0..360, no wrap) and converts back
// (rows [y0, y1)).  The fourth byte is kept.
void HlsShift(QImage &bitmap, int huePosition, int lightnessPosition, int saturationPosition, int y0 = 0, int y1 = -1);

// The value panels' texts: the offsets ("-150", "0", "0.1", "-0.3", "1").
QString hueShiftText(int position, const QLocale &locale = QLocale::system());
QString lightnessShiftText(int position, const QLocale &locale = QLocale::system());
QString saturationShiftText(int position, const QLocale &locale = QLocale::system());

} // namespace orvex
