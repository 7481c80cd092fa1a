/*
 * Reads pixel colours for the eye dropper: moves keep the last colour read on the picture, and
 * release returns it and clears it so the next pick starts empty.
 */
#include "editor/tools/EyeDropper.h"

namespace orvex {

std::optional<QRgb> EyeDropper::pixelAt(const QImage &image, QPoint at)
{
    if (image.isNull() || !image.rect().contains(at))
        return std::nullopt;
    // 32-bit rows are read directly; other depths go through QImage::pixel.
    if (image.depth() == 32)
        return reinterpret_cast<const QRgb *>(image.constScanLine(at.y()))[at.x()] | 0xFF000000u;
    return image.pixel(at) | 0xFF000000u;
}

std::optional<QRgb> EyeDropper::move(const QImage &shown, QPoint at)
{
    const auto c = pixelAt(shown, at);
    if (c)
        m_colour = c;
    return c;
}

std::optional<QRgb> EyeDropper::release(const QImage &shown, QPoint at)
{
    move(shown, at);
    const auto c = m_colour;
    m_colour.reset();
    return c;
}

} // namespace orvex
