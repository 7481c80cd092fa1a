#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace orvex {

struct PngOptions {
    int compression = 9;                  // zlib level 0..9 (clamped)
    bool interlace = false;               // Adam7
    std::uint32_t transparent = 0xFFFFFF; // 0x00BBGGRR, written as the tRNS chunk
    int threads = 0;                      // 0: every core
};

// An 8-bit-per-sample RGB PNG of the picture with a tRNS chunk naming the
// transparent colour. Throws EncodeError.
QByteArray encodePng(const QImage &image, const PngOptions &options);

} // namespace orvex
