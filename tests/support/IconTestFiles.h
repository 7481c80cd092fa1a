/*
 * Builds icon, cursor and animated cursor files in memory, little-endian byte by byte, for the
 * tests of their reader. dib and pngImage each produce one image's bytes, carried in an Img with
 * its size and depth. iconFile puts a 6-byte header and one 16-byte directory entry per Img in
 * front of those bytes. aniFile wraps finished icon or cursor files as the frames of a RIFF ACON
 * file. px and maskAt read pixels back from decoded images for the comparisons, and PrintTo makes
 * QString values readable in gtest failures.
 */
#pragma once

// Icon, cursor and animated cursor files built byte by byte for the tests
// of their reader.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QVector>

#include <QString>

#include <functional>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace orvex::testicons {

// Low byte first, keeping only the low 16 bits: 0x1234 gives 34 12, and -1 gives FF FF.
inline QByteArray le16(int v)
{
    QByteArray b(2, 0);
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// hotX and hotY reach the file only in cursor directories (type 2), and bpp also sets the
// directory's colour count byte.
struct Img {
    QByteArray data;
    int w = 0, h = 0, bpp = 0;
    int hotX = 0, hotY = 0;
};

// A bitmap image as icon files store it: header, palette, colour rows and
// mask rows, both bottom-up.  `value` gives a palette index, 0xRRGGBB or
// 0xAARRGGBB depending on `bpp`; `masked` the AND mask bit.
inline Img dib(int w, int h, int bpp, const std::function<quint32(int, int)> &value,
               const std::function<bool(int, int)> &masked, const QVector<quint32> &palette = {}, int coloursUsed = 0,
               int compression = 0)
{
    // The height field holds 2 * h because the mask rows follow the colour rows in the same
    // bitmap.
    QByteArray d = le32(40) + le32(w) + le32(2 * h) + le16(1) + le16(bpp) + le32(compression) + le32(0) + le32(0) +
                   le32(0) + le32(coloursUsed) + le32(0);
    if (bpp <= 8) {
        // The palette has coloursUsed entries, or 2^bpp when that is 0, and missing palette values
        // are written as zero; bpp 4 with an empty palette writes 16 zero entries.
        const int n = coloursUsed ? coloursUsed : (1 << bpp);
        for (int i = 0; i < n; ++i)
            d += le32(i < palette.size() ? palette[i] : 0);
    }
    // Rows are rounded up to whole 32-bit words: 16 pixels at 4 bits take 64 bits, so 8 bytes; 3
    // pixels at 24 bits take 72 bits, so 12 bytes.
    const int stride = ((bpp * w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const quint32 v = value(x, y);
            if (bpp < 8 && 8 % bpp != 0) {
                continue; // bit counts the reader refuses: the bits do not matter
            } else if (bpp <= 8) {
                const int bit = x * bpp;
                // Pixels fill each byte from its high bits: at 4 bits, x = 0 is shifted by 4 into
                // the high nibble and x = 1 by 0 into the low one.
                row[bit / 8] = char(uchar(row[bit / 8]) | (v << (8 - bpp - bit % 8)));
            } else {
                // Above 8 bits each pixel takes bpp / 8 bytes, low byte first, so 0xRRGGBB at 24
                // bits is stored as BB GG RR.
                const int bytes = bpp / 8;
                for (int k = 0; k < bytes; ++k)
                    row[x * bytes + k] = char((v >> (8 * k)) & 0xFF);
            }
        }
        d += row;
    }
    // The mask has one bit per pixel, from the high bit, padded like the colour rows: 48 pixels
    // give 8 bytes a row.
    const int maskStride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (masked(x, y))
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        d += row;
    }
    return Img{d, w, h, bpp};
}

inline Img pngImage(const QImage &img)
{
    QByteArray d;
    QBuffer buf(&d);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // A PNG image is entered as 32 bits, so its directory entry gets colour count 0 and bit count
    // 32.
    return Img{d, img.width(), img.height(), 32};
}

inline QByteArray iconFile(int type, const QVector<Img> &images)
{
    QByteArray head = le16(0) + le16(type) + le16(int(images.size()));
    // Image data starts after the header and all entries; each image's offset then moves on by the
    // size of the one before it.
    quint32 offset = 6 + 16 * quint32(images.size());
    QByteArray body;
    for (const Img &i : images) {
        // Only the low 8 bits of width and height are written, so a 256-pixel side is written as
        // 0.
        head += char(i.w & 0xFF);
        head += char(i.h & 0xFF);
        // 16 colours at 4 bits, and 256 at 8 bits, which the byte wraps to 0.
        head += char(i.bpp <= 8 ? (1 << i.bpp) & 0xFF : 0);
        head += char(0);
        // Cursor entries carry the hotspot in these two fields; icon entries carry 1 and the bit
        // count.
        head += type == 2 ? le16(i.hotX) + le16(i.hotY) : le16(1) + le16(i.bpp);
        head += le32(quint32(i.data.size())) + le32(offset);
        offset += quint32(i.data.size());
        body += i.data;
    }
    return head + body;
}

inline QByteArray chunk(const char *tag, const QByteArray &body)
{
    // The size field excludes the pad byte that brings an odd body to an even length.
    QByteArray c = QByteArray(tag, 4) + le32(quint32(body.size())) + body;
    if (body.size() & 1)
        c += char(0);
    return c;
}

inline QByteArray aniFile(const QVector<QByteArray> &frames, const QVector<quint32> &seq, quint32 flags = 1)
{
    // The step count is the sequence length, or the frame count when no sequence is given.
    QByteArray anih = le32(36) + le32(quint32(frames.size())) +
                      le32(quint32(seq.isEmpty() ? frames.size() : seq.size())) + le32(0) + le32(0) + le32(0) +
                      le32(0) + le32(6) + le32(flags);
    // Chunks go in the order anih, seq (only when given), then a LIST of fram holding one icon
    // chunk per frame.
    QByteArray body = QByteArray("ACON") + chunk("anih", anih);
    if (!seq.isEmpty()) {
        QByteArray s;
        for (quint32 v : seq)
            s += le32(v);
        body += chunk("seq ", s);
    }
    QByteArray fram("fram");
    for (const QByteArray &f : frames)
        fram += chunk("icon", f);
    body += chunk("LIST", fram);
    // The RIFF size counts everything after the size field itself, ACON included.
    return QByteArray("RIFF") + le32(quint32(body.size())) + body;
}

inline quint32 px(const QImage &img, int x, int y)
{
    // Reads the pixel as a 32-bit word, so the image must be in a 32-bit format.
    return reinterpret_cast<const quint32 *>(img.constScanLine(y))[x];
}

inline bool maskAt(const QImage &mask, int x, int y)
{
    // Reads bits from the high bit of each byte, the order in which dib writes its mask rows.
    return (mask.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

// 16 x 16 at 4 bits, 32 x 32 at 8 bits, 48 x 48 at 32 bits.
inline QByteArray threeImageIcon()
{
    // (x + y) % 16 fits in 4 bits, so the same index function serves the 4-bit and the 8-bit
    // image.
    auto idx = [](int x, int y) { return quint32((x + y) % 16); };
    auto none = [](int, int) { return false; };
    return iconFile(1, {dib(16, 16, 4, idx, none), dib(32, 32, 8, idx, none),
                        dib(
                            48, 48, 32, [](int x, int) { return 0x80000000u | quint32(x); }, none)});
}

} // namespace orvex::testicons
