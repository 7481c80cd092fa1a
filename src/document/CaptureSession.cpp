#include "document/CaptureSession.h"

#include "document/CopySelection.h"

namespace orvex {

QImage CaptureSession::selectionPreview() const
{
    const QRect area = View.selection.rect().intersected(CaptureImage.rect());
    return area == CaptureImage.rect() ? CaptureImage : CaptureImage.copy(area);
}

QImage CaptureSession::CopySelection(const OutlinePen &pen) const
{
    // The whole picture as a rectangle is the picture itself: hand out a
    // shared copy (the writers detach before they change it) rather than a
    // fresh screen-sized buffer.
    const Selection &s = View.selection;
    if (s.Shape == SelectionShape::Rectangle && s.Left == 0 && s.Top == 0 && s.Right == CaptureImage.width() &&
        s.Bottom == CaptureImage.height() && CaptureImage.format() == QImage::Format_RGB32)
        return CaptureImage;
    return copySelection(CaptureImage, View.selection, pen);
}

} // namespace orvex
