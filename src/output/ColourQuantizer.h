#pragma once

#include "output/Palette.h"

#include <cstdint>
#include <vector>

namespace orvex {

// A colour that occurs in a picture and how often.
struct ColourCount {
    QRgb colour; // 0x00RRGGBB
    std::uint32_t count;
};

// Every distinct colour of 32-bit rows (alpha ignored), skipping pixels of
// the colour `skip` when skip >= 0.
std::vector<ColourCount> countColours(const std::vector<const QRgb *> &rows, int width, qint64 skip = -1);

// An optimal palette of at most maxColours colours for the counted colours:
// Wu's variance-minimising box cuts of the colour cube, refined by a few
// passes of k-means over the exact colours. `fixed` colours are part of the
// result as they are (they take pixels, but do not move). When the picture
// has no more colours than fit, they are the palette, exactly.
Palette quantize(const std::vector<ColourCount> &colours, int maxColours, const Palette &fixed = {});

} // namespace orvex
