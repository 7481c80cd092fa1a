/*
 * Writes uncompressed Windows bitmap files and produces the matching preview image. Both paths
 * first bring the picture to RGB32, then reduce colours the same way: 1, 4 and 8 bits map each
 * pixel to its nearest entry of a fixed palette, 16 bits keep the top five bits per channel, and
 * 24 and 32 bits keep the colour. Rows are scanned with a one-colour cache, so a run of equal
 * pixels costs one palette lookup.
 */
#include "output/BmpWriter.h"

#include "output/Palette.h"
#include "base/WriteError.h"

#include <cstring>
#include <memory>

namespace orvex {

namespace {

// An empty palette means no colour table is written and encodeBmp stores the colour bits directly.
Palette paletteForDepth(int bits)
{
    switch (bits) {
    case 1: return palettes::blackWhite();
    case 4: return palettes::windows16();
    case 8: return palettes::halftone256();
    default: return {};
    }
}

bool supportedDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Bitmap header fields are little-endian, low byte first.
void put16(char *p, std::uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void put32(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

QImage asRgb32(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

std::uint16_t to555(QRgb c)
{
    // Example: (255, 128, 7) gives 31 << 10 | 16 << 5 | 0 = 0x7E00; the top bit stays zero.
    return std::uint16_t((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3));
}

// Palette indices of one row, nearest colour each.
void mapRow(const QRgb *src, int width, NearestColour &nearest, std::uint8_t *out)
{
    // The complement differs from src[0] in each of its low 24 bits, so the first pixel is always
    // looked up and lastIndex is never used unset.
    QRgb last = ~src[0];
    std::uint8_t lastIndex = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb c = src[x] & 0xFFFFFF;
        if (c != last) {
            last = c;
            lastIndex = std::uint8_t(nearest.find(c));
        }
        out[x] = lastIndex;
    }
}

} // namespace

QByteArray encodeBmp(const QImage &image, int bits)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EncodeError("The picture is empty.");
    if (!supportedDepth(bits))
        throw EncodeError("Unsupported number of bits per pixel.");
    const QImage src = asRgb32(image);
    const int w = src.width(), h = src.height();
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, 12 bytes; 10 pixels at 1 bit take 4 bytes.
    const qint64 rowBytes = ((qint64(w) * bits + 31) / 32) * 4;
    const Palette palette = paletteForDepth(bits);
    // A 14-byte file header, a 40-byte info header, then four bytes per table entry; a 256-entry
    // table puts the pixels at offset 1078.
    const qint64 headerBytes = 14 + 40 + qint64(palette.size()) * 4;
    const qint64 imageBytes = rowBytes * h;
    // Sizes and offsets go into 32-bit fields, so anything past the signed 32-bit range is refused
    // before allocating.
    if (headerBytes + imageBytes > 0x7FFFFFFF)
        throw EncodeError("The picture is too large for a bitmap file.");

    // Zero filling matters: reserved fields, each table entry's fourth byte and row padding stay
    // zero, and the 4- and 1-bit cases OR their bits into the buffer.
    QByteArray out(headerBytes + imageBytes, '\0');
    char *p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, std::uint32_t(out.size()));
    put32(p + 10, std::uint32_t(headerBytes));
    char *info = p + 14;
    put32(info, 40);
    put32(info + 4, std::uint32_t(w));
    put32(info + 8, std::uint32_t(h)); // positive: rows bottom-up
    put16(info + 12, 1);
    put16(info + 14, std::uint16_t(bits));
    put32(info + 16, 0); // BI_RGB
    put32(info + 20, std::uint32_t(imageBytes));
    // 3780 pixels per metre is 96 / 0.0254 rounded.
    put32(info + 24, 3780); // 96 dots per inch
    put32(info + 28, 3780);
    put32(info + 32, std::uint32_t(palette.size()));
    put32(info + 36, 0);
    char *table = info + 40;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        table[4 * i] = char(qBlue(palette[i]));
        table[4 * i + 1] = char(qGreen(palette[i]));
        table[4 * i + 2] = char(qRed(palette[i]));
    }

    std::unique_ptr<NearestColour> nearest;
    std::vector<std::uint8_t> indices;
    if (!palette.empty()) {
        nearest = std::make_unique<NearestColour>(palette);
        indices.resize(w);
    }
    char *pixels = p + headerBytes;
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        // Source row y goes to file row h - 1 - y, since a positive height makes the first stored
        // row the bottom one.
        auto *dst = reinterpret_cast<std::uint8_t *>(pixels + rowBytes * (h - 1 - y));
        switch (bits) {
        case 32:
            for (int x = 0; x < w; ++x) {
                dst[4 * x] = std::uint8_t(qBlue(row[x]));
                dst[4 * x + 1] = std::uint8_t(qGreen(row[x]));
                dst[4 * x + 2] = std::uint8_t(qRed(row[x]));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = std::uint8_t(qBlue(row[x]));
                dst[3 * x + 1] = std::uint8_t(qGreen(row[x]));
                dst[3 * x + 2] = std::uint8_t(qRed(row[x]));
            }
            break;
        case 16:
            for (int x = 0; x < w; ++x)
                put16(reinterpret_cast<char *>(dst + 2 * x), to555(row[x]));
            break;
        case 8: mapRow(row, w, *nearest, dst); break;
        case 4:
            mapRow(row, w, *nearest, indices.data());
            for (int x = 0; x < w; ++x)
                dst[x / 2] |= std::uint8_t(indices[x] << ((x & 1) ? 0 : 4));
            break;
        case 1:
            mapRow(row, w, *nearest, indices.data());
            for (int x = 0; x < w; ++x)
                dst[x / 8] |= std::uint8_t(indices[x] << (7 - (x & 7)));
            break;
        }
    }
    return out;
}

QImage convertToBmpDepth(const QImage &image, int bits)
{
    if (!supportedDepth(bits))
        throw EncodeError("Unsupported number of bits per pixel.");
    // The explicit copy gives the loop below its own buffer to rewrite in place; at 24 and 32 bits
    // it is returned as is, since the file keeps those colours.
    QImage out = asRgb32(image).copy();
    if (out.isNull() || bits >= 24)
        return out;
    const Palette palette = paletteForDepth(bits);
    std::unique_ptr<NearestColour> nearest;
    if (!palette.empty())
        nearest = std::make_unique<NearestColour>(palette);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        QRgb last = ~row[0], lastOut = 0;
        for (int x = 0; x < out.width(); ++x) {
            if (row[x] != last) {
                last = row[x];
                if (bits == 16) {
                    const std::uint16_t v = to555(last);
                    // Widen 5 bits back to 8 the way bitmap readers do.
                    auto widen = [](int v5) { return (v5 << 3) | (v5 >> 2); };
                    lastOut = qRgb(widen(v >> 10), widen((v >> 5) & 31), widen(v & 31));
                } else {
                    // Only reached at 1, 4 and 8 bits, where palette and nearest are set up.
                    lastOut = palette[nearest->find(last)];
                }
            }
            row[x] = lastOut;
        }
    }
    return out;
}

} // namespace orvex
