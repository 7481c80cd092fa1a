#pragma once

#include "editor/tools/TextTool.h"

#include <QImage>
#include <QSize>

// What the toolbox's preview Image3 shows, drawn on a cleared bitmap of its
// size.

namespace orvex {

// The line preview: a line from (4, 15) to (width - 4, 15) in the pen.
QImage linePreview(QSize size, QRgb clearColour, const DrawPen &pen);

// The text preview: the rectangle (3, 3, width - 3, height - 3) framed in
// TextBorderColor and TextBorderWidth when "bor." is checked and filled with
// TextBackColor unless "tran." is, then "Example" in TextFont at 8 points
// centred on one line over the whole image.
QImage textPreview(QSize size, QRgb clearColour, const TextStyle &style);

// The stamp preview: the stamp's top-left part at the preview's size; an
// empty preview while there is no stamp.
QImage stampPreview(QSize size, QRgb clearColour, const QImage &stamp);

} // namespace orvex
