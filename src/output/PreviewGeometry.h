#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace orvex {

// Where the "Before" and "After" pictures of an option dialog sit in their
// panel: a picture smaller than the panel is centred at its own size; along
// a side where it leaves less than 2 pixels, it starts at 2 and takes the
// panel's inner length less 4.
QRect previewBox(QSize panelInner, QSize source);

// The part of the source a box shows: its top-left box-sized area, 1:1, as
// a 32-bit image.
QImage previewCrop(const QImage &source, QSize box);

} // namespace orvex
