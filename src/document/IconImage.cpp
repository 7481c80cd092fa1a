/*
 * Converts, draws, mirrors and builds icon images held as a premultiplied colour image, an
 * optional unpremultiplied copy and a one-bit AND mask. Images with alpha are blended through
 * their colour; others are combined through the mask and the colour bits. The masked routines take
 * the colour bits from iconColourBits and let the mask alone decide which pixels land.
 */
#include "document/IconFile.h"

#include "document/IconMask.h"

#include <algorithm>

// What is done with an icon image once it is read: turned into a picture,
// drawn, mirrored, made from a picture.

namespace orvex {

using iconmask::maskBit;
using iconmask::newMask;
using iconmask::setMaskBit;

QImage iconToArgb(const IconImage &icon)
{
    QImage out = icon.colour.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Images with alpha already carry their transparency, and a null conversion is returned as it
    // is. For the rest, pixels with mask bit 1 become fully transparent.
    if (icon.hasAlpha || out.isNull())
        return out;
    for (int y = 0; y < out.height(); ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (maskBit(icon.mask, x, y))
                row[x] = 0;
        }
    }
    return out;
}

void drawIcon(QImage &target, const IconImage &icon, QPoint topLeft)
{
    if (target.isNull() || icon.colour.isNull() || target.depth() != 32)
        return;
    // The drawn rectangle is the icon's rectangle clipped to the target, so sx and sy below always
    // index inside the icon.
    const int x0 = std::max(0, topLeft.x()), y0 = std::max(0, topLeft.y());
    const int x1 = std::min(target.width(), topLeft.x() + icon.width());
    const int y1 = std::min(target.height(), topLeft.y() + icon.height());
    for (int y = y0; y < y1; ++y) {
        const int sy = y - topLeft.y();
        const quint32 *src = reinterpret_cast<const quint32 *>(icon.colour.constScanLine(sy));
        quint32 *dst = reinterpret_cast<quint32 *>(target.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const int sx = x - topLeft.x();
            const quint32 s = src[sx], d = dst[x];
            quint32 rgb;
            if (icon.hasAlpha) {
                // Premultiplied over: each channel is the source plus the destination times 255
                // minus alpha, rounded. With source 64, alpha 128 and destination 200, that is 64
                // + 100 = 164, clamped at 255.
                const quint32 a = s >> 24, keep = 255 - a;
                auto ch = [&](int shift) {
                    const quint32 v = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * keep + 127) / 255;
                    return std::min<quint32>(v, 255) << shift;
                };
                rgb = ch(16) | ch(8) | ch(0);
            } else {
                // Mask 1 keeps the target's colour for the XOR; mask 0 clears it, so only the
                // colour bits remain.
                const quint32 andMask = maskBit(icon.mask, sx, sy) ? 0x00FFFFFFu : 0u;
                rgb = ((d & andMask) ^ s) & 0x00FFFFFFu;
            }
            // The target's fourth byte is carried over in both paths.
            dst[x] = rgb | (d & 0xFF000000u);
        }
    }
}

IconImage iconFromArgb(const QImage &argb, QPoint hotSpot)
{
    IconImage icon;
    icon.colour = argb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The mask marks exactly the fully transparent pixels, as the PNG decoder does.
    icon.mask = newMask(icon.colour.width(), icon.colour.height());
    for (int y = 0; y < icon.colour.height(); ++y) {
        const quint32 *row = reinterpret_cast<const quint32 *>(icon.colour.constScanLine(y));
        for (int x = 0; x < icon.colour.width(); ++x) {
            if ((row[x] >> 24) == 0)
                setMaskBit(icon.mask, x, y);
        }
    }
    icon.hasAlpha = true;
    icon.bitCount = 32;
    icon.hotSpot = hotSpot;
    return icon;
}

IconImage mirroredIcon(const IconImage &icon, bool horizontal, bool vertical)
{
    IconImage out = icon;
    out.colour = icon.colour.mirrored(horizontal, vertical);
    out.mask = icon.mask.mirrored(horizontal, vertical);
    if (!icon.stored.isNull())
        out.stored = icon.stored.mirrored(horizontal, vertical);
    return out;
}

QImage iconColourBits(const IconImage &icon)
{
    // The unpremultiplied copy is preferred, so colours under partial alpha come out as stored
    // rather than darkened.
    const QImage &from = icon.stored.isNull() ? icon.colour : icon.stored;
    if (from.isNull() || from.depth() != 32)
        return QImage();
    QImage out(from.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < from.height(); ++y) {
        const quint32 *src = reinterpret_cast<const quint32 *>(from.constScanLine(y));
        quint32 *dst = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < from.width(); ++x)
            dst[x] = 0xFF000000u | src[x];
    }
    return out;
}

QImage iconPicture(const IconImage &icon)
{
    QImage out = iconColourBits(icon);
    if (out.isNull() || icon.mask.size() != out.size())
        return QImage();
    out = out.convertToFormat(QImage::Format_ARGB32); // already opaque: the bits stay as they are
    for (int y = 0; y < out.height(); ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Masked pixels become 0x00FEFEFE, the fully transparent background colour.
            if (maskBit(icon.mask, x, y))
                row[x] = 0x00FEFEFEu;
        }
    }
    return out;
}

void drawIconMasked(QImage &target, const IconImage &icon, QPoint topLeft, int flip)
{
    if (target.isNull() || target.depth() != 32)
        return;
    // flip values other than 0 to 3 select neither axis and draw unmirrored.
    const bool horizontal = flip == 1 || flip == 3, vertical = flip == 2 || flip == 3;
    const QImage bits = iconColourBits(icon).mirrored(horizontal, vertical);
    const QImage mask = icon.mask.mirrored(horizontal, vertical);
    if (bits.isNull() || mask.size() != bits.size())
        return;
    // A mirrored drawing lands one pixel further along the mirrored axis,
    // as the reversed destination rectangle of the original drawing did.
    const QPoint at = topLeft + QPoint(horizontal ? 1 : 0, vertical ? 1 : 0);
    const int x0 = std::max(0, at.x()), y0 = std::max(0, at.y());
    // The sums are taken in 64 bits, so a position near the int limit cannot overflow the clip.
    const int x1 = int(std::min<qint64>(target.width(), qint64(at.x()) + bits.width()));
    const int y1 = int(std::min<qint64>(target.height(), qint64(at.y()) + bits.height()));
    for (int y = y0; y < y1; ++y) {
        const int sy = y - at.y();
        const quint32 *src = reinterpret_cast<const quint32 *>(bits.constScanLine(sy));
        quint32 *dst = reinterpret_cast<quint32 *>(target.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const int sx = x - at.x();
            if (!maskBit(mask, sx, sy))
                dst[x] = (dst[x] & 0xFF000000u) | (src[sx] & 0x00FFFFFFu);
        }
    }
}

} // namespace orvex
