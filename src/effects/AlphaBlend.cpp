/*
 * Blends a colour or a picture into 32-bit images channel by channel. A constant colour goes
 * through three per-channel tables built with blendByte. A picture goes through two tables, v *
 * alpha / 255 and v * (255 - alpha) / 255, whose terms are added byte by byte. Positions become
 * alpha as 255 divided by an entry of AlphaDivisorTable, and preview changes only its last entry.
 * blendPlacedPicture blends a placed picture over the pixels it covers and writes the result onto
 * the capture. The item functions map a colour list index to a fixed colour or the custom one, and
 * back.
 */
#include "effects/AlphaBlend.h"

#include "effects/EffectRows.h"

#include <algorithm>

namespace orvex {

std::array<float, kBlendPositionMax + 1> AlphaDivisorTable(bool preview)
{
    std::array<float, kBlendPositionMax + 1> d{};
    // Position 0 divides by 1 and gives alpha 255. Position 1 divides by about 1.1 and gives 231,
    // since 231.8 is truncated.
    d[0] = 1.0f;
    // Each sum is formed with the extended constant 0.1 and stored in single
    // precision, which is where the drift comes from.
    for (int p = 1; p <= 39; ++p)
        d[p] = float((long double)d[p - 1] + 0.1L);
    // The last entries are set directly and do not continue the 0.1 steps. Position 40 gives 51
    // and position 42 gives 12, or 0 with the preview's 256.
    d[40] = 5.0f;
    d[41] = 10.0f;
    d[42] = preview ? 256.0f : 20.0f;
    return d;
}

namespace {

int alphaFrom(const std::array<float, kBlendPositionMax + 1> &d, int position)
{
    // Positions outside 0..kBlendPositionMax are clamped, and the quotient is truncated toward
    // zero.
    return int(255.0L / (long double)d[std::clamp(position, 0, kBlendPositionMax)]);
}

std::array<quint8, 256> termLut(int factor)
{
    std::array<quint8, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[v] = quint8(v * factor / 255);
    return t;
}

inline quint32 blendPixel(quint32 src, quint32 dst, const std::array<quint8, 256> &srcTerm,
                          const std::array<quint8, 256> &dstTerm)
{
    // Each channel sum is at most 255, because floor(v*a/255) + floor(v*(255-a)/255) <= v, so no
    // carry reaches the next byte. Alpha is always taken from the destination.
    const quint32 b = srcTerm[src & 0xFF] + dstTerm[dst & 0xFF];
    const quint32 g = srcTerm[(src >> 8) & 0xFF] + dstTerm[(dst >> 8) & 0xFF];
    const quint32 r = srcTerm[(src >> 16) & 0xFF] + dstTerm[(dst >> 16) & 0xFF];
    return (dst & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

} // namespace

int blendAlpha(int position)
{
    // As a function-local static, the table is built once, on the first call.
    static const auto d = AlphaDivisorTable(false);
    return alphaFrom(d, position);
}

int previewAlpha(int position)
{
    static const auto d = AlphaDivisorTable(true);
    return alphaFrom(d, position);
}

void BlendColor(QImage &bitmap, QRgb colour, int alpha, int y0, int y1)
{
    // Only the colour varies with the source byte, so each channel's result fits a 256-entry table
    // that mapChannels applies to the rows.
    alpha = std::clamp(alpha, 0, 255);
    // Over a constant colour every byte depends on itself only.
    std::array<quint8, 256> tb{}, tg{}, tr{};
    for (int v = 0; v < 256; ++v) {
        tb[v] = quint8(blendByte(qBlue(colour), v, alpha));
        tg[v] = quint8(blendByte(qGreen(colour), v, alpha));
        tr[v] = quint8(blendByte(qRed(colour), v, alpha));
    }
    mapChannels(bitmap, tb.data(), tg.data(), tr.data(), y0, y1);
}

void BlendPicture(QImage &bitmap, const QImage &picture, int alpha, QPoint at)
{
    ensureEffectFormat(bitmap);
    if (bitmap.isNull() || picture.isNull())
        return;
    // 32-bit pictures are read directly, and any other depth is converted to RGB32 first.
    const QImage src = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    alpha = std::clamp(alpha, 0, 255);
    const std::array<quint8, 256> srcTerm = termLut(alpha), dstTerm = termLut(255 - alpha);
    // When the picture is placed partly outside, only the overlap is blended, and the source
    // column offset area.left() - at.x() skips the cut-off part.
    const QRect area = QRect(at, src.size()) & bitmap.rect();
    if (area.isEmpty())
        return;
    const RowAccess rows(bitmap);
    forEachRowBand(area.top(), area.bottom() + 1, area.width(), [&](int a, int b) {
        for (int y = a; y < b; ++y) {
            const quint32 *s = reinterpret_cast<const quint32 *>(src.constScanLine(y - at.y())) +
                               (area.left() - at.x());
            quint32 *d = reinterpret_cast<quint32 *>(rows[y]) + area.left();
            for (int x = 0; x < area.width(); ++x)
                d[x] = blendPixel(s[x], d[x], srcTerm, dstTerm);
        }
    });
}

bool blendPlacedPicture(QImage &capture, const QImage &under, const QImage &picture, QPoint at, int alpha)
{
    if (capture.isNull() || picture.isNull())
        return false;
    // The base starts black and gets the overlapping top-left part of under, so where under is
    // null or smaller the picture blends over black.
    QImage blended(picture.size(), QImage::Format_RGB32);
    blended.fill(qRgb(0, 0, 0));
    if (!under.isNull()) {
        const QImage src = under.depth() == 32 ? under : under.convertToFormat(QImage::Format_RGB32);
        const int w = std::min(src.width(), blended.width());
        for (int y = 0; y < std::min(src.height(), blended.height()); ++y)
            std::copy_n(src.constScanLine(y), std::size_t(w) * 4, blended.scanLine(y));
    }
    BlendPicture(blended, picture, alpha);
    ensureEffectFormat(capture);
    // A picture placed wholly outside the capture returns false and leaves the capture untouched.
    const QRect area = QRect(at, blended.size()) & capture.rect();
    if (area.isEmpty())
        return false;
    // Rows are copied as bytes, four per RGB32 pixel, from the blended base's offset matching the
    // clipped area.
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::copy_n(blended.constScanLine(y - at.y()) + std::size_t(area.left() - at.x()) * 4,
                    std::size_t(area.width()) * 4, capture.scanLine(y) + std::size_t(area.left()) * 4);
    return true;
}

namespace {

constexpr QRgb kItemColors[kBlendColorItems - 1] = {
    qRgb(255, 255, 255), qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 128, 0),
    qRgb(0, 0, 255),     qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 255, 255),
};

} // namespace

QRgb blendItemColor(int item, QRgb customColor)
{
    // Any index outside the fixed list, negative ones included, gives the custom colour made
    // opaque.
    if (item >= 0 && item < kBlendColorItems - 1)
        return kItemColors[item];
    return customColor | 0xFF000000u;
}

int blendItemFor(QRgb colour, QRgb customColor)
{
    // Only RGB is compared, so colours that differ in alpha alone still match.
    colour &= 0x00FFFFFFu;
    for (int i = 0; i < kBlendColorItems - 1; ++i) {
        if ((kItemColors[i] & 0x00FFFFFFu) == colour)
            return i;
    }
    // A colour matching neither the fixed list nor the custom colour falls back to item 0.
    return (customColor & 0x00FFFFFFu) == colour ? kBlendColorItems - 1 : 0;
}

QString customColorCaption(QRgb customColor)
{
    // Decimal channels separated by spaces, in red, green, blue order, e.g. "255 128 0".
    return QStringLiteral("%1 %2 %3").arg(qRed(customColor)).arg(qGreen(customColor)).arg(qBlue(customColor));
}

} // namespace orvex
