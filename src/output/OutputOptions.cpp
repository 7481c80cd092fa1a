/*
 * Maps a BMP choice to bits per pixel; for Device the screen depth is kept when standard, 15
 * becomes 16 and anything else 32.
 */
#include "output/OutputOptions.h"

namespace orvex {

int bmpBitsPerPixel(BmpFormat format, int screenBitsPerPixel)
{
    switch (format) {
    case BmpFormat::Bits1: return 1;
    case BmpFormat::Bits4: return 4;
    case BmpFormat::Bits8: return 8;
    case BmpFormat::Bits16: return 16;
    case BmpFormat::Bits24: return 24;
    case BmpFormat::Bits32: return 32;
    case BmpFormat::Device: break;
    }
    switch (screenBitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return screenBitsPerPixel;
    case 15: return 16;
    default: return 32;
    }
}

} // namespace orvex
