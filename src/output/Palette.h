#pragma once

#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

namespace orvex {

// An ordered list of colours (alpha ignored).
using Palette = std::vector<QRgb>;

namespace palettes {
Palette blackWhite();   // black, white
Palette windows16();    // the 16 standard colours of 4-bit bitmaps
Palette windows20();    // the 20 static system colours
Palette windowsGray();  // black, grey, silver, white
Palette web216();       // 6 x 6 x 6 cube, levels 0, 51, ..., 255
Palette grayScale256(); // every grey level
Palette halftone256();  // the system colours around the web cube, with extra greys
} // namespace palettes

// Finds the palette entry (at most 256) nearest to a colour: squared RGB
// distance, the lowest index winning a tie. Exact, and fast: the colour cube
// is cut into 8 x 8 x 8 cells, and each cell, when first met, gets the short
// list of entries that can be nearest to some colour in it; recent answers
// are remembered as well.
class NearestColour {
public:
    explicit NearestColour(const Palette &palette);

    int find(int r, int g, int b)
    {
        const std::uint32_t key = (std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b)) + 1;
        const std::uint32_t slot = (key * 2654435761u) >> (32 - CacheBits);
        if (m_cacheKey[slot] == key)
            return m_cacheIndex[slot];
        const int index = searchCell(r, g, b);
        m_cacheKey[slot] = key;
        m_cacheIndex[slot] = std::uint8_t(index);
        return index;
    }
    int find(QRgb c) { return find(qRed(c), qGreen(c), qBlue(c)); }

    // The same answer without building or consulting the cell lists: for
    // colours asked about once.
    int findOnce(int r, int g, int b) const;

    // Nearly the same answer, faster, for error diffusion (which makes up
    // for small misses): the entry nearest to the middle of the colour's
    // 8 x 8 x 8 cell, remembered per cell.
    int findApproximate(int r, int g, int b)
    {
        const std::uint32_t block = std::uint32_t(r >> 3) << 10 | std::uint32_t(g >> 3) << 5 | std::uint32_t(b >> 3);
        std::uint16_t &slot = m_blockIndex[block];
        if (slot == 0xFFFF)
            slot = std::uint16_t(findOnce((r & ~7) + 4, (g & ~7) + 4, (b & ~7) + 4));
        return slot;
    }

private:
    int searchCell(int r, int g, int b);
    void buildCell(int cell);

    struct Entry {
        int r, g, b, index;
    };
    std::vector<Entry> m_entries; // in palette order
    std::vector<Entry> m_byGreen; // sorted by green
    std::array<int, 256> m_startByGreen{};
    std::vector<std::int32_t> m_cellStart; // into m_candidates; -1 until built
    std::vector<std::uint16_t> m_cellCount;
    std::vector<std::uint8_t> m_candidates;
    std::vector<std::pair<int, int>> m_scratch;
    static constexpr int CacheBits = 14;
    std::vector<std::uint32_t> m_cacheKey; // colour + 1, 0 for empty
    std::vector<std::uint8_t> m_cacheIndex;
    std::vector<std::uint16_t> m_blockIndex; // per cell; 0xFFFF until asked
};

} // namespace orvex
