/*
 * Builds a single-image GIF89a file in memory from an indexed picture. It checks that the picture
 * fits the format, then writes the header, a global colour table padded to a power of two, a
 * graphic control block only when a transparent index is set, one image descriptor covering the
 * whole picture, and the compressed index stream cut into sub-blocks. The QImage overload reduces
 * the colours by the options first and passes the indexed result on; either overload throws
 * EncodeError on input that does not fit.
 */
#include "output/GifWriter.h"

#include "output/GifLzw.h"
#include "base/WriteError.h"

namespace orvex {

namespace {

// Little-endian, low byte first, as every GIF size field is; bits above 16 are dropped, so callers
// keep v within 0..0xFFFF.
void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

} // namespace

QByteArray encodeGif(const IndexedImage &image, GifCompressionMethod compression)
{
    if (image.width <= 0 || image.height <= 0)
        throw EncodeError("The picture is empty.");
    if (image.width > 0xFFFF || image.height > 0xFFFF)
        throw EncodeError("The picture is too large for a GIF file.");
    if (image.palette.empty() || image.palette.size() > 256)
        throw EncodeError("A GIF holds 1 to 256 colours.");

    // The smallest table of 2^bits entries that holds the palette, at least 2; a 5-colour palette
    // gives 2, 4, then 8, so bits is 3.
    int bits = 1; // colour table of 2^bits entries
    while ((std::size_t(1) << bits) < image.palette.size())
        ++bits;

    QByteArray out;
    out.append("GIF89a", 6);
    put16(out, image.width);
    put16(out, image.height);
    // Global colour table, 8 bits per primary, sorted by importance.
    out.append(char(0x80 | (7 << 4) | 0x08 | (bits - 1)));
    out.append(char(0)); // background: the most used colour
    out.append(char(0)); // square pixels
    // Entries past the palette are written as black so the table has exactly the 2^bits entries
    // its size field declares.
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < int(image.palette.size()) ? image.palette[std::size_t(i)] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Extension introducer, graphic control label, block size 4, flags with only the transparency
    // bit set, zero delay, the transparent index, block terminator.
    if (image.transparentIndex >= 0) {
        const char gce[8] = {0x21, char(0xF9), 4, 0x01, 0, 0, char(image.transparentIndex), 0};
        out.append(gce, 8);
    }
    out.append(char(0x2C));
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width);
    put16(out, image.height);
    out.append(char(0)); // no local table, not interlaced

    // The GIF minimum code size may not be below 2, so a 2-colour table (bits 1) still codes with
    // 2; the encoder and the file get the same value.
    const int minCodeSize = std::max(2, bits);
    const std::vector<std::uint8_t> data = compression == gcRLE
                                               ? rleEncode(image.pixels.data(), image.pixels.size(), minCodeSize)
                                               : lzwEncode(image.pixels.data(), image.pixels.size(), minCodeSize);
    out.append(char(minCodeSize));
    out.reserve(out.size() + qsizetype(data.size()) + qsizetype(data.size()) / 255 + 8);
    // Sub-blocks of at most 255 bytes, each led by its length: 600 bytes go out as 255, 255 and
    // 90, then the zero-length block ends the data.
    for (std::size_t pos = 0; pos < data.size(); pos += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
        out.append(char(n));
        out.append(reinterpret_cast<const char *>(data.data() + pos), qsizetype(n));
    }
    out.append(char(0));
    out.append(char(0x3B));
    return out;
}

// The size check here makes an oversized picture fail before any colour reduction runs.
QByteArray encodeGif(const QImage &image, const GifOptions &options)
{
    if (image.width() > 0xFFFF || image.height() > 0xFFFF)
        throw EncodeError("The picture is too large for a GIF file.");
    return encodeGif(reduceColours(image, options), options.compression);
}

} // namespace orvex
