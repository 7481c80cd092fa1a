/*
 * Holds the stamp taken from the shown picture and pastes it onto the capture at a click. When no
 * stamp exists yet, it returns an information message instead of drawing.
 */
#include "editor/tools/StampTool.h"

#include "editor/tools/PixelCopy.h"

namespace orvex {

const char *const kNoStampMessage = "At first, press the Alt key + the left button with the mouse and move the "
                                    "mouse in order to create the stamp.";

bool StampTool::pick(const QImage &shown, const QRect &selection)
{
    const QRect area = selection.normalized() & shown.rect();
    if (area.isEmpty())
        return false;
    // The conversion gives the stamp the 32-bit depth that copyPixels asserts.
    m_stamp = shown.copy(area).convertToFormat(QImage::Format_RGB32);
    return true;
}

StampTool::Placed StampTool::place(QImage &capture, QPoint at) const
{
    Placed out;
    if (m_stamp.isNull() || m_stamp.width() == 0 || m_stamp.height() == 0) {
        out.message = QString::fromUtf8(kNoStampMessage);
        return out;
    }
    out.result.changed = copyPixels(capture, at, m_stamp, m_stamp.rect());
    // The step is recorded even when the stamp lands wholly outside the picture and nothing was
    // copied.
    out.result.pushHistory = true;
    return out;
}

} // namespace orvex
