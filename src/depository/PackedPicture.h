#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <vector>

namespace orvex {

// A 24-bit picture kept compressed without loss, for pictures that are
// stored for a long time and looked at seldom.  The picture is cut into
// tiles of 256 x 64 pixels; each tile is kept as the deflated differences
// of each pixel to its left neighbour (which turns gradients and flat runs
// into long runs of small numbers), or as it is when that is not smaller.
// A screen of windows, text and a photograph packs to about a sixth of its
// pixels; tiles are packed and unpacked on every core.
class PackedPicture {
public:
    PackedPicture() = default;

    // A 24-bit picture (BGR888 or RGB888) is kept in its own byte order;
    // any other format as the BGR888 picture it shows.
    static PackedPicture pack(const QImage &picture);

    // In the format it was kept in; a null image for an empty one.
    QImage unpack() const;
    QSize size() const { return m_size; }
    bool isNull() const { return m_size.isEmpty(); }
    // Bytes held by the tiles.
    qint64 packedBytes() const;

    static constexpr int TileWidth = 256;
    static constexpr int TileHeight = 64;

private:
    // Each tile keeps its own block.  Joining a picture's tiles into one
    // block left the allocator with holes between the pictures: a resident
    // size of 1.66 times the packed bytes, against 1.03 this way.
    struct Tile {
        bool deflated = false;
        QByteArray bytes;
    };
    int columns() const { return (m_size.width() + TileWidth - 1) / TileWidth; }
    QRect tileRect(std::size_t index) const;

    QSize m_size;
    QImage::Format m_format = QImage::Format_BGR888;
    std::vector<Tile> m_tiles; // row-major
};

} // namespace orvex
