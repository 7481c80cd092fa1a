#pragma once

#include <QImage>
#include <QRgb>

namespace orvex {

// The colour Redact fills with unless the user chose another.
constexpr QRgb kRedactColourDefault = 0xFF000000u; // black

// Redact: blue, green and red of every pixel of the rows [y0, y1) become
// those of `colour`; the fourth byte is left as it was.  Nothing of what was
// there survives, unlike a blur or a blend.
void RedactTransform(QImage &bitmap, QRgb colour, int y0 = 0, int y1 = -1);

} // namespace orvex
