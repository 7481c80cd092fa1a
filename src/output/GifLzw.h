#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex {

// The image data of a GIF: the code stream of palette indices (values below
// 2^minCodeSize), without the sub-block framing. Both forms are ordinary GIF
// LZW data that every decoder reads.
//
// lzwEncode: the usual LZW compression.
// rleEncode: run-length compression: it only ever sends codes that stand for
// runs of one colour, which the decoder's table builds up as it reads them
// (a run of n pixels takes about sqrt(2n) codes).
//
// Long pictures are coded in pieces on several threads (0: one per core);
// the pieces join into one code stream.
std::vector<std::uint8_t> lzwEncode(const std::uint8_t *pixels, std::size_t count, int minCodeSize, int threads = 0);
std::vector<std::uint8_t> rleEncode(const std::uint8_t *pixels, std::size_t count, int minCodeSize, int threads = 0);

} // namespace orvex
