#pragma once

#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

namespace orvex {

// An ordered list of colours (alpha ignored).
using Palette = std::vector<QRgb>;

namespace palettes {
Palette blackWhite();       // black, white
Palette windows16();        // the 16 standard colours of 4-bit bitmaps
Palette windows20();        // the 20 static system colours
Palette windowsGray();      // black, grey, silver, white
Palette web216();           // 6 x 6 x 6 cube, levels 0, 51, ..., 255
Palette grayScale256();     // every grey level
Palette halftone256();      // the system colours around the web cube, with extra greys
} // namespace palettes

// Finds the palette entry nearest to a colour (squared RGB distance; the
// lowest index wins a tie). Exact, and fast on screenshots: the palette is
// searched outward from the colour's green level, and recent answers are
// remembered.
class NearestColour {
public:
    explicit NearestColour(const Palette &palette);

    int find(int r, int g, int b);
    int find(QRgb c) { return find(qRed(c), qGreen(c), qBlue(c)); }

private:
    int search(int r, int g, int b) const;

    struct Entry {
        int r, g, b, index;
    };
    std::vector<Entry> m_sorted; // by green
    std::array<int, 256> m_startByGreen{};
    static constexpr int CacheBits = 14;
    std::vector<std::uint32_t> m_cacheKey; // colour + 1, 0 for empty
    std::vector<std::uint8_t> m_cacheIndex;
};

} // namespace orvex
