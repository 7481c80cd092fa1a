/*
 * Builds the capture preview: previewPicture crops the capture from the press point onto white,
 * then previewWithCursor draws the cursor over a copy of that picture.
 */
#include "options/OptionPreview.h"

#include <QPainter>

namespace orvex {

QImage previewPicture(const QImage &capture, QPoint pressPoint)
{
    QImage out(kPreviewSize, QImage::Format_RGB32);
    out.fill(Qt::white);
    if (!capture.isNull()) {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), capture, QRect(pressPoint, kPreviewSize));
    }
    return out;
}

QImage previewWithCursor(const QImage &picture, const IconImage &cursor, QPoint hotSpot)
{
    QImage out = picture.copy();
    // A hot spot of (5, 3) puts the icon's top-left corner at (66, 53).
    drawIcon(out, cursor, kPreviewCursorPoint - hotSpot);
    return out;
}

} // namespace orvex
