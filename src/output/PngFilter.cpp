#include "output/PngFilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvex {

namespace {

constexpr int Bpp = 3;

// Without branches, so that the compiler can run it on many bytes at once.
inline std::uint8_t paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int bc = pb <= pc ? b : c;
    return std::uint8_t(pa <= pb && pa <= pc ? a : bc);
}

} // namespace

void filterRow(PngFilterType type, const std::uint8_t *cur, const std::uint8_t *prev, int n, std::uint8_t *out)
{
    out[0] = type;
    std::uint8_t *o = out + 1;
    switch (type) {
    case FilterNone: std::memcpy(o, cur, std::size_t(n)); break;
    case FilterSub:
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

PngRowFilter::PngRowFilter(int maxRowBytes, int sampleStep)
    : m_scratch(5 * (std::size_t(maxRowBytes) + 1)), m_seen(65536, 0), m_step(std::max(1, sampleStep))
{}

int PngRowFilter::distinctPairs(const std::uint8_t *row, int n)
{
    // A mark per pair tells which count last saw it; the marks are cleared
    // only when the count number wraps.
    if (++m_mark == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_mark = 1;
    }
    // Every second pair is enough to rank the candidates, and ranks them
    // slightly better than all of them on screen pictures (measured).
    int distinct = 0;
    std::uint8_t *seen = m_seen.data();
    for (int i = 1; i < n; i += m_step) {
        std::uint8_t &m = seen[unsigned(row[i - 1]) << 8 | row[i]];
        distinct += m != m_mark;
        m = m_mark;
    }
    return distinct;
}

void PngRowFilter::filter(const std::uint8_t *cur, const std::uint8_t *prev, int n, std::uint8_t *out)
{
    // An edge of one pair in a hundred for the filter of the row before.
    const double keepBonus = n * 0.01 / m_step;
    double best = 0;
    int bestType = -1;
    for (int t = FilterNone; t <= FilterPaeth; ++t) {
        std::uint8_t *candidate = m_scratch.data() + std::size_t(t) * std::size_t(n + 1);
        filterRow(PngFilterType(t), cur, prev, n, candidate);
        const double score = distinctPairs(candidate + 1, n) - (t == m_previousType ? keepBonus : 0.0);
        if (bestType < 0 || score < best) {
            best = score;
            bestType = t;
        }
    }
    m_previousType = bestType;
    std::memcpy(out, m_scratch.data() + std::size_t(bestType) * std::size_t(n + 1), std::size_t(n) + 1);
}

} // namespace orvex
