/*
 * Builds the fixed palettes and carries out NearestColour's searches. Both searches walk the
 * green-sorted entries outward from a green level and stop in each direction once the green
 * difference alone rules out the rest. findOnce does this for one colour; buildCell does it for a
 * whole 8 x 8 x 8 cell, keeps the entries that could be nearest to some colour in it and appends
 * them to m_candidates, which searchCell then scans.
 */
#include "output/Palette.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace orvex {

namespace palettes {

Palette blackWhite()
{
    return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
}

Palette windows16()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

namespace {
// The system palette keeps ten colours at its start and ten at its end.
const QRgb kSystemFirst10[10] = {qRgb(0, 0, 0),       qRgb(128, 0, 0),    qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                 qRgb(0, 0, 128),     qRgb(128, 0, 128),  qRgb(0, 128, 128), qRgb(192, 192, 192),
                                 qRgb(192, 220, 192), qRgb(166, 202, 240)};
const QRgb kSystemLast10[10] = {qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
                                qRgb(0, 255, 0),     qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),
                                qRgb(0, 255, 255),   qRgb(255, 255, 255)};
} // namespace

Palette windows20()
{
    Palette p(std::begin(kSystemFirst10), std::end(kSystemFirst10));
    p.insert(p.end(), std::begin(kSystemLast10), std::end(kSystemLast10));
    return p;
}

Palette windowsGray()
{
    return {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(255, 255, 255)};
}

Palette web216()
{
    Palette p;
    p.reserve(216);
    // Levels step by 51, since 5 x 51 = 255; red varies slowest, so (51, 102, 153) sits at index
    // 36 + 12 + 3 = 51.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back(qRgb(r * 51, g * 51, b * 51));
    return p;
}

Palette grayScale256()
{
    Palette p(256);
    for (int i = 0; i < 256; ++i)
        p[i] = qRgb(i, i, i);
    return p;
}

Palette halftone256()
{
    // 10 system colours, the 216-colour cube, 20 greys and the last 10 system colours make 256
    // entries.
    Palette p(std::begin(kSystemFirst10), std::end(kSystemFirst10));
    const Palette cube = web216();
    p.insert(p.end(), cube.begin(), cube.end());
    // Twenty greys between the cube's six, so that grey ramps stay smooth.
    for (int i = 1; i <= 20; ++i) {
        // Rounds 255 i / 21 to the nearest integer: i = 1 gives 12 and i = 20 gives 243.
        const int v = (255 * i + 10) / 21;
        p.push_back(qRgb(v, v, v));
    }
    p.insert(p.end(), std::begin(kSystemLast10), std::end(kSystemLast10));
    return p;
}

} // namespace palettes

// The 32 x 32 x 32 cells, one per 8 x 8 x 8 block of the colour cube, start unbuilt (-1) with no
// candidates; the 2^14-slot cache starts at key 0, which find never stores because its keys are
// colour + 1.
NearestColour::NearestColour(const Palette &palette)
    : m_cellStart(32 * 32 * 32, -1), m_cellCount(32 * 32 * 32, 0), m_cacheKey(std::size_t(1) << CacheBits, 0),
      m_cacheIndex(std::size_t(1) << CacheBits, 0), m_blockIndex(32 * 32 * 32, 0xFFFF)
{
    m_entries.reserve(palette.size());
    for (int i = 0; i < int(palette.size()); ++i)
        m_entries.push_back({qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), i});
    m_byGreen = m_entries;
    std::stable_sort(m_byGreen.begin(), m_byGreen.end(), [](const Entry &a, const Entry &b) { return a.g < b.g; });
    // m_startByGreen[g]: the first sorted entry whose green is >= g.
    int k = 0;
    // Example: greens {0, 51, 51, 102} give start 0 for g = 0, 1 for 1..51, 3 for 52..102 and 4,
    // the list's end, above that.
    for (int g = 0; g < 256; ++g) {
        while (k < int(m_byGreen.size()) && m_byGreen[k].g < g)
            ++k;
        m_startByGreen[g] = k;
    }
}

void NearestColour::buildCell(int cell)
{
    // The cell number holds red in bits 10-14, green in 5-9 and blue in 0-4; each times 8 gives
    // the cell's low corner, so cell 1057 = 1024 + 32 + 1 starts at (8, 8, 8).
    const int lo[3] = {(cell >> 10) << 3, ((cell >> 5) & 31) << 3, (cell & 31) << 3};
    // For one channel, adds the squared distance from v to the nearest and to the farthest value
    // of low..low+7, so the sums give an entry's smallest and largest squared distance to any
    // colour in the cell.
    auto axis = [](int v, int low, int &dmin, int &dmax) {
        const int high = low + 7;
        const int below = v < low ? low - v : v > high ? v - high : 0;
        const int far = std::max(std::abs(v - low), std::abs(v - high));
        dmin += below * below;
        dmax += far * far;
    };
    // Walk outward in green from the cell; an entry whose smallest distance
    // to the cell exceeds the best largest distance can never be nearest.
    int threshold = INT_MAX;
    {
        // Start from the entry nearest to the cell's centre: its largest
        // distance is close to the final bound and prunes the walk early.
        const Entry &e = m_entries[std::size_t(findOnce(lo[0] + 4, lo[1] + 4, lo[2] + 4))];
        int dmin = 0, dmax = 0;
        axis(e.r, lo[0], dmin, dmax);
        axis(e.g, lo[1], dmin, dmax);
        axis(e.b, lo[2], dmin, dmax);
        threshold = dmax;
    }
    std::vector<std::pair<int, int>> &seen = m_scratch; // (smallest distance, index)
    seen.clear();
    const int n = int(m_byGreen.size());
    const int gMid = lo[1] + 4;
    int up = m_startByGreen[std::min(255, gMid)], down = up - 1;
    auto greenGap = [&](const Entry &e) {
        const int gap = e.g < lo[1] ? lo[1] - e.g : e.g > lo[1] + 7 ? e.g - lo[1] - 7 : 0;
        return gap * gap;
    };
    auto consider = [&](const Entry &e) {
        int dmin = 0, dmax = 0;
        axis(e.r, lo[0], dmin, dmax);
        axis(e.g, lo[1], dmin, dmax);
        axis(e.b, lo[2], dmin, dmax);
        threshold = std::min(threshold, dmax);
        seen.push_back({dmin, e.index});
    };
    while (up < n || down >= 0) {
        if (up < n) {
            // greenGap is a lower bound of the smallest distance and, with entries sorted by
            // green, never shrinks further out, so the first entry over the threshold ends that
            // direction.
            if (greenGap(m_byGreen[up]) > threshold)
                up = n;
            else
                consider(m_byGreen[up++]);
        }
        if (down >= 0) {
            if (greenGap(m_byGreen[down]) > threshold)
                down = -1;
            else
                consider(m_byGreen[down--]);
        }
    }
    m_cellStart[cell] = std::int32_t(m_candidates.size());
    // The threshold only falls during the walk, so filtering with its final value keeps every
    // entry that can win; a dmin equal to it stays, so ties are still settled by index in
    // searchCell.
    for (const auto &[dmin, index] : seen)
        if (dmin <= threshold)
            m_candidates.push_back(std::uint8_t(index));
    m_cellCount[cell] = std::uint16_t(m_candidates.size() - std::size_t(m_cellStart[cell]));
}

int NearestColour::findOnce(int r, int g, int b) const
{
    const int n = int(m_byGreen.size());
    int best = INT_MAX, bestIndex = INT_MAX;
    auto consider = [&](const Entry &e) {
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    // Outward from the colour's green level; once the green difference
    // alone exceeds the best distance, nothing further can win.
    int up = m_startByGreen[std::size_t(g)], down = up - 1;
    while (up < n || down >= 0) {
        if (up < n) {
            const int dg = m_byGreen[std::size_t(up)].g - g;
            // The strict > keeps entries at exactly the best distance, so a lower index can still
            // win the tie.
            if (dg * dg > best)
                up = n;
            else
                consider(m_byGreen[std::size_t(up++)]);
        }
        if (down >= 0) {
            const int dg = g - m_byGreen[std::size_t(down)].g;
            if (dg * dg > best)
                down = -1;
            else
                consider(m_byGreen[std::size_t(down--)]);
        }
    }
    return bestIndex;
}

int NearestColour::searchCell(int r, int g, int b)
{
    // The top five bits of each channel pick the cell: (200, 100, 50) gives 25 << 10 | 12 << 5 | 6
    // = 25990.
    const int cell = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    if (m_cellStart[cell] < 0)
        buildCell(cell);
    const std::uint8_t *c = m_candidates.data() + m_cellStart[cell];
    int best = INT_MAX, bestIndex = INT_MAX;
    for (int i = 0, n = m_cellCount[cell]; i < n; ++i) {
        const Entry &e = m_entries[c[i]];
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        const int d = dr * dr + dg * dg + db * db;
        // The same tie rule as findOnce, so both give the same index.
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    }
    return bestIndex;
}

} // namespace orvex
