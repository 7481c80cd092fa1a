#include "output/Palette.h"

#include <algorithm>
#include <climits>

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
const QRgb kSystemFirst10[10] = {qRgb(0, 0, 0),     qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),
                                 qRgb(0, 0, 128),   qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192),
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
    Palette p(std::begin(kSystemFirst10), std::end(kSystemFirst10));
    const Palette cube = web216();
    p.insert(p.end(), cube.begin(), cube.end());
    // Twenty greys between the cube's six, so that grey ramps stay smooth.
    for (int i = 1; i <= 20; ++i) {
        const int v = (255 * i + 10) / 21;
        p.push_back(qRgb(v, v, v));
    }
    p.insert(p.end(), std::begin(kSystemLast10), std::end(kSystemLast10));
    return p;
}

} // namespace palettes

NearestColour::NearestColour(const Palette &palette)
    : m_cacheKey(std::size_t(1) << CacheBits, 0), m_cacheIndex(std::size_t(1) << CacheBits, 0)
{
    m_sorted.reserve(palette.size());
    for (int i = 0; i < int(palette.size()); ++i)
        m_sorted.push_back({qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), i});
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [](const Entry &a, const Entry &b) { return a.g < b.g; });
    // m_startByGreen[g]: the first sorted entry whose green is >= g.
    int k = 0;
    for (int g = 0; g < 256; ++g) {
        while (k < int(m_sorted.size()) && m_sorted[k].g < g)
            ++k;
        m_startByGreen[g] = k;
    }
}

int NearestColour::search(int r, int g, int b) const
{
    const int n = int(m_sorted.size());
    int best = INT_MAX;
    int bestIndex = INT_MAX;
    auto consider = [&](const Entry &e) {
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    // Walk up and down from the colour's green level; once the green
    // difference alone exceeds the best distance, nothing further can win.
    int up = m_startByGreen[g];
    int down = up - 1;
    while (up < n || down >= 0) {
        if (up < n) {
            const int dg = m_sorted[up].g - g;
            if (dg * dg > best)
                up = n;
            else
                consider(m_sorted[up++]);
        }
        if (down >= 0) {
            const int dg = g - m_sorted[down].g;
            if (dg * dg > best)
                down = -1;
            else
                consider(m_sorted[down--]);
        }
    }
    return bestIndex;
}

int NearestColour::find(int r, int g, int b)
{
    const std::uint32_t key = (std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b)) + 1;
    const std::uint32_t slot = (key * 2654435761u) >> (32 - CacheBits);
    if (m_cacheKey[slot] == key)
        return m_cacheIndex[slot];
    const int index = search(r, g, b);
    m_cacheKey[slot] = key;
    m_cacheIndex[slot] = std::uint8_t(index);
    return index;
}

} // namespace orvex
