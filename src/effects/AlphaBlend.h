#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <array>

namespace orvex {

constexpr int kBlendPositionMax = 42;
constexpr int kBlendPositionDefault = 0;

// The 43 divisors of the alpha track bar, in single precision: 1.0, then 0.1
// added 39 times (each sum rounded to single, so they drift: d[20] is
// 2.9999993), 5, 10 and, at 42, 20 when applying but 256 in the dialog's
// preview.
std::array<float, kBlendPositionMax + 1> AlphaDivisorTable(bool preview = false);

// trunc(255 / d[p]): 255 at position 0 down to 12 at 42 (0 in the preview).
// Positions outside 0..42 count as the nearest end.
int blendAlpha(int position);
int previewAlpha(int position);

// One colour byte of a constant-alpha blend of `src` over `dst`.
constexpr int blendByte(int src, int dst, int alpha)
{
    return src * alpha / 255 + dst * (255 - alpha) / 255;
}

// Lays `colour` with constant `alpha` over every pixel (rows [y0, y1));
// the fourth byte is kept.
void BlendColor(QImage &bitmap, QRgb colour, int alpha, int y0 = 0, int y1 = -1);

// Lays `picture` with constant `alpha` over `bitmap`, the picture's top-left
// corner at `at`; only the part that lies on both is changed.
void BlendPicture(QImage &bitmap, const QImage &picture, int alpha, QPoint at = QPoint(0, 0));

// The picture blend: a bitmap of the picture's size starts as `under` (what
// lay under the picture when it was committed; black where `under` does not
// reach), the picture is laid over it with constant `alpha`, and the result
// replaces the capture's pixels at `at` (cut at the capture's edges).  False
// when there is nothing to blend.
bool blendPlacedPicture(QImage &capture, const QImage &under, const QImage &picture, QPoint at, int alpha);

// The colour choice of the alpha dialog: items 0..7 are fixed colours, item 8
// the custom colour.
constexpr int kBlendColorItems = 9;
QRgb blendItemColor(int item, QRgb customColor);
// The item that shows `colour`: the first fixed colour equal to it, else 8
// when it is the custom colour, else 0.
int blendItemFor(QRgb colour, QRgb customColor);
// Item 8's caption: red, green and blue in decimal ("192 192 192").
QString customColorCaption(QRgb customColor);

} // namespace orvex
