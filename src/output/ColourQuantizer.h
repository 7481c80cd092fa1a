#pragma once

#include "output/Palette.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvex {

// A colour that occurs in a picture and how often.
struct ColourCount {
    QRgb colour; // 0x00RRGGBB
    std::uint32_t count;
};

// What the quantizer needs to know about a picture's colours, gathered in
// one pass over its 32-bit rows (alpha ignored): the colour moments of a
// 32 x 32 x 32 grid, and the exact colours as long as there are no more
// than `exactLimit` of them. Pixels of the colour `skip` (when >= 0) are
// left out.
class ColourHistogram {
public:
    ColourHistogram(const std::vector<const QRgb *> &rows, int width, qint64 skip, int exactLimit, int threads = 0);
    ~ColourHistogram();

    // Every distinct colour, or nullptr when there are more than the limit.
    const std::vector<ColourCount> *exactColours() const { return m_exactOverflow ? nullptr : &m_exact; }

    struct Moments;
    const Moments &moments() const { return *m_moments; }

private:
    std::unique_ptr<Moments> m_moments;
    std::vector<ColourCount> m_exact;
    bool m_exactOverflow = false;
};

// An optimal palette of at most maxColours colours: when the picture has no
// more colours than that, exactly its colours; otherwise Wu's
// variance-minimising cuts of the colour cube, refined by a few passes of
// k-means. `fixed` colours come first in the result as they are (they take
// pixels but do not move).
Palette quantize(const ColourHistogram &histogram, int maxColours, const Palette &fixed = {});

} // namespace orvex
