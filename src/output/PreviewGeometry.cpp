/*
 * Places a preview picture in its panel, either centred at its own size or inset by 2 pixels, and
 * cuts the matching top-left area out of the source. Uncovered parts of the crop stay black.
 */
#include "output/PreviewGeometry.h"

namespace orvex {

namespace {

void placeAlong(int inner, int length, int &start, int &size)
{
    // With an inner length of 100, a length of 99 leaves 1, giving start 2 and size 96. A length
    // of 50 gives start 25 and size 50.
    if (inner - length < 2) {
        start = 2;
        size = inner - 4;
    } else {
        start = (inner - length) / 2;
        size = length;
    }
}

} // namespace

QRect previewBox(QSize panelInner, QSize source)
{
    int x, w, y, h;
    placeAlong(panelInner.width(), source.width(), x, w);
    placeAlong(panelInner.height(), source.height(), y, h);
    // An inner length under 4 would give a negative size, which becomes 0.
    return QRect(x, y, std::max(0, w), std::max(0, h));
}

QImage previewCrop(const QImage &source, QSize box)
{
    QImage crop(box, QImage::Format_RGB32);
    // The black fill shows where the box is larger than the source.
    crop.fill(Qt::black);
    if (source.isNull() || box.isEmpty())
        return crop;
    const QImage src = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(box.width(), src.width()), h = std::min(box.height(), src.height());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(src.constScanLine(y)), w,
                    reinterpret_cast<QRgb *>(crop.scanLine(y)));
    return crop;
}

} // namespace orvex
