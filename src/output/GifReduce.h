#pragma once

#include "output/OutputOptions.h"
#include "output/Palette.h"

#include <QImage>
#include <cstdint>
#include <vector>

namespace orvex {

struct GifOptions {
    ReductionMethod reduction = rmQuantize;
    int reductionBits = 8; // 3..8: 2^bits colours for the quantizing methods
    DitherMode dither = dmNearest;
    GifCompressionMethod compression = gcLZW;
    bool transparent = false; // the bottom-left pixel's colour becomes transparent
};

// A picture of palette indices, as a GIF holds it.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // row by row, top first
    Palette palette;                  // at most 256 colours
    int transparentIndex = -1;
};

// The palette a reduction method works with; empty for the quantizing ones,
// whose palette depends on the picture.
Palette fixedPalette(ReductionMethod method);

// Reduces the picture to the method's colours with the chosen dither. With
// transparency, exactly the pixels of the bottom-left pixel's colour take a
// palette entry of their own, the transparent one. The palette is then
// optimised: unused colours removed, the rest ordered by use, most used first.
IndexedImage reduceColours(const QImage &image, const GifOptions &options);

// The indexed picture drawn as 32-bit pixels; transparent pixels get alpha 0.
QImage renderIndexed(const IndexedImage &image);

} // namespace orvex
