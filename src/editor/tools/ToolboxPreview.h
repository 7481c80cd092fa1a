#pragma once

#include "editor/tools/TextTool.h"

#include <QImage>
#include <QSize>

// What the toolbox's preview Image3 shows, drawn on a cleared bitmap of its
// size.  `scale` is the preview's pixels per unit of the toolbox (the
// screen's scale, when it is drawn at device resolution): the places below
// are in units, the pen and border widths in pixels, as the capture shows
// them.

namespace orvex {

// The line preview: a line from (4, 15) to (width - 4, 15) in the pen.
QImage linePreview(QSize size, QRgb clearColour, const DrawPen &pen, qreal scale = 1);

// The text preview: the rectangle (3, 3, width - 3, height - 3) framed in
// TextBorderColor and TextBorderWidth when "bor." is checked and filled with
// TextBackColor unless "tran." is, then "Example" in TextFont at 8 points
// (in the text's colour) centred on one line over the whole image.
QImage textPreview(QSize size, QRgb clearColour, const TextStyle &style, qreal scale = 1);

// The stamp preview: the stamp's top-left part at the preview's size; an
// empty preview while there is no stamp.
QImage stampPreview(QSize size, QRgb clearColour, const QImage &stamp);

} // namespace orvex
