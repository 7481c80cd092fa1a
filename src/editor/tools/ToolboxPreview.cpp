/*
 * Renders the toolbox preview bitmaps. Each starts as an opaque image cleared to one colour, then
 * draws a sample line, a framed "Example" text or the stamp's top-left corner using the same
 * StrokeMask, drawTextFrame and copyPixels calls the tools use.
 */
#include "editor/tools/ToolboxPreview.h"

#include "editor/tools/PixelCopy.h"
#include "editor/tools/StrokeMask.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

QImage cleared(QSize size, QRgb colour)
{
    if (size.isEmpty())
        return QImage();
    QImage img(size, QImage::Format_RGB32);
    // The alpha byte is forced to opaque whatever the clear colour holds.
    img.fill(colour | 0xFF000000u);
    return img;
}

// A distance in units of the toolbox as pixels of the preview.
int units(int n, qreal scale)
{
    // A scale below 1 counts as 1; for example, 15 units at scale 1.5 give lround(22.5) = 23
    // pixels.
    return int(std::lround(n * std::max<qreal>(scale, 1)));
}

} // namespace

QImage linePreview(QSize size, QRgb clearColour, const DrawPen &pen, qreal scale)
{
    QImage img = cleared(size, clearColour);
    if (img.isNull())
        return img;
    const int inset = units(4, scale), y = units(15, scale);
    const QPoint from(inset, y), to(size.width() - inset, y);
    // The bounds reach half the pen width plus two pixels past the end points, so round caps are
    // kept.
    StrokeMask line(figureBounds(img, {from, to}, pen.width / 2 + 2));
    line.addLine(from, to, pen.width);
    line.apply(img, pen.colour, PenMode::Copy);
    return img;
}

QImage textPreview(QSize size, QRgb clearColour, const TextStyle &style, qreal scale)
{
    QImage img = cleared(size, clearColour);
    if (img.isNull())
        return img;
    const int inset = units(3, scale);
    // A QRect built from two points includes both, so the frame spans inset .. width - inset - 1
    // across.
    const QRect frame(QPoint(inset, inset), QPoint(size.width() - inset - 1, size.height() - inset - 1));
    drawTextFrame(img, frame, style.borderWidth, style.border ? std::optional<QRgb>(style.borderColour) : std::nullopt,
                  style.transparent ? std::nullopt : std::optional<QRgb>(style.backColour));
    // Eight points are as large on the screen at any scale: the picture's
    // dots per inch grow with it.
    const int dotsPerMeter = int(std::lround(96 * std::max<qreal>(scale, 1) / 0.0254));
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    QFont font = style.font;
    font.setPointSize(8);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(QColor::fromRgb(style.textColour));
    p.drawText(QRect(0, 0, size.width(), size.height() + 1), Qt::AlignCenter | Qt::TextSingleLine,
               QStringLiteral("Example"));
    return img;
}

QImage stampPreview(QSize size, QRgb clearColour, const QImage &stamp)
{
    QImage img = cleared(size, clearColour);
    if (!img.isNull() && !stamp.isNull() && stamp.depth() == 32)
        copyPixels(img, QPoint(0, 0), stamp, QRect(QPoint(0, 0), size));
    return img;
}

} // namespace orvex
