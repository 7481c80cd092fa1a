#pragma once

namespace orvex {

// Bits per pixel of a BMP file; Device stands for the screen's own depth.
enum class BmpFormat { Device, Bits1, Bits4, Bits8, Bits16, Bits24, Bits32 };

// How a GIF's colours are chosen.
enum ReductionMethod {
    rmNetscape,        // the 216-colour web palette (6 x 6 x 6)
    rmMonochrome,      // black and white
    rmGrayScale,       // 256 greys
    rmWindowsGray,     // black, grey, silver, white
    rmWindows20,       // the 20 static system colours
    rmWindows256,      // the 256-colour halftone palette
    rmQuantize,        // an optimal palette of 2^GifReductionBits colours
    rmQuantizeWindows, // the same, together with the 20 system colours
};

// How the error of each pixel's colour reduction is spread to its neighbours.
enum DitherMode {
    dmNearest,
    dmFloydSteinberg,
    dmStucki,
    dmSierra,
    dmJaJuNI,
    dmSteveArche,
    dmBurkes,
};

enum GifCompressionMethod { gcLZW, gcRLE };

// Writer options that live only while the program runs; every start begins
// with these defaults.
struct OutputOptions {
    BmpFormat BmpPixelFormat = BmpFormat::Device;
    ReductionMethod GifReduction = rmQuantize;
    int GifReductionBits = 8; // 3..8
    DitherMode GifDither = dmNearest;
    GifCompressionMethod GifCompression = gcLZW;
    bool GifTransparent = false;
    bool ShowBmpOptions = true;
    bool ShowJpgOptions = true;
    bool ShowGifOptions = true;
    bool ShowPngOptions = true;

    bool operator==(const OutputOptions &) const = default;
};

// Bits per pixel a BMP gets for the given choice; Device writes the screen's
// depth (an unusual depth falls back to 32).
int bmpBitsPerPixel(BmpFormat format, int screenBitsPerPixel);

} // namespace orvex
