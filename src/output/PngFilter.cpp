/*
 * Implements the five PNG row filters for 3-byte pixels, plus a chooser that runs each filter into
 * its own slot of a scratch buffer. The chooser keeps the filter whose residuals have the smallest
 * sum of magnitudes.
 */
#include "output/PngFilter.h"

#include <cstdlib>
#include <cstring>

namespace orvex {

namespace {

// Sub, Average and Paeth compare each byte with the same channel of the pixel to the left, 3 bytes
// back.
constexpr int Bpp = 3;

// The predictor is the neighbour nearest to a + b - c, and ties prefer a, then b. For a=10, b=20,
// c=15: p=15, pa=5, pb=5, pc=0, so c is chosen.
inline std::uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

} // namespace

void filterRow(PngFilterType type, const std::uint8_t *cur, const std::uint8_t *prev, int n, std::uint8_t *out)
{
    // The filter type byte comes first, then the n filtered bytes.
    out[0] = type;
    std::uint8_t *o = out + 1;
    switch (type) {
    case FilterNone: std::memcpy(o, cur, std::size_t(n)); break;
    case FilterSub:
        // The first pixel has no left neighbour, which counts as zero, so Sub copies it.
        for (int i = 0; i < Bpp && i < n; ++i)
            o[i] = cur[i];
        for (int i = Bpp; i < n; ++i)
            o[i] = std::uint8_t(cur[i] - cur[i - Bpp]);
        break;
    case FilterUp:
        for (int i = 0; i < n; ++i)
            o[i] = std::uint8_t(cur[i] - prev[i]);
        break;
    case FilterAverage:
        for (int i = 0; i < Bpp && i < n; ++i)
            o[i] = std::uint8_t(cur[i] - (prev[i] >> 1));
        for (int i = Bpp; i < n; ++i)
            o[i] = std::uint8_t(cur[i] - ((cur[i - Bpp] + prev[i]) >> 1));
        break;
    case FilterPaeth:
        for (int i = 0; i < Bpp && i < n; ++i)
            o[i] = std::uint8_t(cur[i] - prev[i]);
        for (int i = Bpp; i < n; ++i)
            o[i] = std::uint8_t(cur[i] - paeth(cur[i - Bpp], prev[i], prev[i - Bpp]));
        break;
    }
}

namespace {

// Sum of the filtered bytes taken as signed values: small residuals
// compress well.
unsigned long absSum(const std::uint8_t *row, int n)
{
    unsigned long sum = 0;
    for (int i = 0; i < n; ++i)
        sum += std::uint8_t(row[i] < 128 ? row[i] : 256 - row[i]);
    return sum;
}

} // namespace

void filterRowAdaptive(const std::uint8_t *cur, const std::uint8_t *prev, int n, std::uint8_t *out,
                       std::uint8_t *scratch)
{
    unsigned long best = ~0ul;
    int bestType = FilterNone;
    for (int t = FilterNone; t <= FilterPaeth; ++t) {
        // scratch must hold 5 * (n + 1) bytes, one slot per filter type.
        std::uint8_t *candidate = scratch + std::size_t(t) * std::size_t(n + 1);
        filterRow(PngFilterType(t), cur, prev, n, candidate);
        const unsigned long score = absSum(candidate + 1, n);
        // The strict comparison keeps the lower type on ties, so None wins when all scores are
        // equal.
        if (score < best) {
            best = score;
            bestType = t;
        }
    }
    std::memcpy(out, scratch + std::size_t(bestType) * std::size_t(n + 1), std::size_t(n) + 1);
}

} // namespace orvex
