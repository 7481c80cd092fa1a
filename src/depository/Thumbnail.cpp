/*
 * Computes the strip's slot hit test and the thumbnails. thumbnailPlacement picks the picture's
 * rectangle inside the box. makeThumbnail fills a white box and copies the picture into that
 * rectangle, scaled by the B-spline resampler when it does not fit.
 */
#include "depository/Thumbnail.h"

#include "effects/ResampleBSpline.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orvex {

int ThumbnailGeometry::slotAtY(int y, int count) const
{
    if (y < 4)
        return -1;
    // Slots repeat every H + 4 pixels from y = 4. At 96 ppi, y = 130 gives 126 / 124 = 1. The test
    // against the slot's bottom makes the 4-pixel gap below each slot give -1.
    const int i = (y - 4) / (H + 4);
    if (i >= count || y >= slotRect(i).bottom() + 1)
        return -1;
    return i;
}

QRect thumbnailPlacement(QSize picture, QSize box)
{
    const int w = picture.width(), h = picture.height();
    const int bw = box.width(), bh = box.height();
    if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0)
        return {};
    // Smaller both ways: unscaled and centred, e.g. 100 x 60 in 165 x 100 lands at (32, 20).
    if (w < bw && h < bh)
        return QRect((bw - w) / 2, (bh - h) / 2, w, h);
    using ext = long double;
    const float a = float(ext(w) / ext(bw));
    const float b = float(ext(h) / ext(bh));
    // The larger ratio makes the side that limits fill the box: 330 x 100 in 165 x 100 has ratios
    // 2 and 1, giving 165 x 50 at (0, 25).
    const float f = a > b ? a : b;
    // A sliver of a picture (a line a thousand times longer than thick)
    // still shows as a line.
    const int sw = std::max(1, int(ext(w) / ext(f)));
    const int sh = std::max(1, int(ext(h) / ext(f)));
    return QRect(sw < bw ? (bw - sw) / 2 : 0, sh < bh ? (bh - sh) / 2 : 0, sw, sh);
}

QImage makeThumbnail(const QImage &picture, QSize box)
{
    QImage thumb(box, QImage::Format_BGR888);
    if (thumb.isNull())
        throw std::bad_alloc();
    thumb.fill(Qt::white);
    const QRect at = thumbnailPlacement(picture.size(), box);
    if (at.isEmpty())
        return thumb;
    QImage part;
    // The same test as the unscaled case of thumbnailPlacement, so here part is exactly the size
    // of at.
    if (picture.width() < box.width() && picture.height() < box.height()) {
        part = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    } else {
        part = QImage(at.size(), QImage::Format_BGR888);
        if (part.isNull())
            throw std::bad_alloc();
        ResampleBSpline(part, picture);
    }
    // Clipped to the box, so the row copies stay inside the thumbnail.
    const QRect shown = at.intersected(thumb.rect());
    const std::size_t rowBytes = std::size_t(shown.width()) * 3;
    for (int y = 0; y < shown.height(); ++y)
        std::memcpy(thumb.scanLine(shown.y() + y) + std::size_t(shown.x()) * 3, part.constScanLine(y), rowBytes);
    return thumb;
}

} // namespace orvex
