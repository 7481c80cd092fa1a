#include "editor/tools/ToolboxPreview.h"

#include "editor/tools/PixelCopy.h"
#include "editor/tools/StrokeMask.h"

#include <QPainter>

namespace orvex {

namespace {

QImage cleared(QSize size, QRgb colour)
{
    if (size.isEmpty())
        return QImage();
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour | 0xFF000000u);
    return img;
}

} // namespace

QImage linePreview(QSize size, QRgb clearColour, const DrawPen &pen)
{
    QImage img = cleared(size, clearColour);
    if (img.isNull())
        return img;
    const QPoint from(4, 15), to(size.width() - 4, 15);
    StrokeMask line(figureBounds(img, {from, to}, pen.width / 2 + 2));
    line.addLine(from, to, pen.width);
    line.apply(img, pen.colour, PenMode::Copy);
    return img;
}

QImage textPreview(QSize size, QRgb clearColour, const TextStyle &style)
{
    QImage img = cleared(size, clearColour);
    if (img.isNull())
        return img;
    const QRect frame(QPoint(3, 3), QPoint(size.width() - 3 - 1, size.height() - 3 - 1));
    drawTextFrame(img, frame, style.borderWidth, style.border ? std::optional<QRgb>(style.borderColour) : std::nullopt,
                  style.transparent ? std::nullopt : std::optional<QRgb>(style.backColour));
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
