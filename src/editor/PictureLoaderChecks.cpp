#include "editor/PictureLoaderChecks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace orvex {

namespace {

const uchar *bytes(const QByteArray &data)
{
    return reinterpret_cast<const uchar *>(data.constData());
}

quint32 le16(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8;
}

quint32 le32(const uchar *p)
{
    return le16(p) | le16(p + 2) << 16;
}

bool startsWith(const QByteArray &data, const char *signature, qsizetype length)
{
    return data.size() >= length && std::memcmp(data.constData(), signature, size_t(length)) == 0;
}

// An RLE8 or RLE4 stream from `pos`: complete when it reaches its end code,
// or runs out after the last row has ended.
bool rleComplete(const uchar *d, qint64 n, qint64 pos, qint64 rows, bool rle8)
{
    qint64 row = 0;
    for (;;) {
        if (pos + 2 > n)
            return row >= rows;
        const uchar count = d[pos], value = d[pos + 1];
        pos += 2;
        if (count > 0)
            continue; // a run of one or two colours
        if (value == 0) {
            ++row; // end of line
        } else if (value == 1) {
            return true; // end of bitmap
        } else if (value == 2) {
            if (pos + 2 > n)
                return false;
            row += d[pos + 1]; // a jump right and down
            pos += 2;
        } else {
            // Pixels as they are, padded to a whole number of 16-bit words.
            qint64 length = rle8 ? value : (value + 1) / 2;
            length += length & 1;
            pos += length;
            if (pos > n)
                return false;
        }
    }
}

// Reads the next LZW code of the image data, whose sub-blocks start or go
// on at `pos`.  False when the data ends first.
struct LzwReader {
    const uchar *d;
    qint64 n;
    qint64 pos;
    qint64 blockLeft = 0;
    quint32 bits = 0;
    int bitCount = 0;
    bool ended = false; // the sub-blocks' terminator was met

    bool next(int size, int &code)
    {
        while (bitCount < size) {
            if (blockLeft == 0) {
                if (pos >= n)
                    return false;
                blockLeft = d[pos++];
                if (blockLeft == 0) {
                    ended = true;
                    return false;
                }
            }
            if (pos >= n)
                return false;
            bits |= quint32(d[pos++]) << bitCount;
            bitCount += 8;
            --blockLeft;
        }
        code = int(bits & ((1u << size) - 1));
        bits >>= size;
        bitCount -= size;
        return true;
    }
};

// Whether the compressed data yields `pixels` pixels: the codes are walked
// keeping only the length of each table entry.
bool lzwHoldsPixels(const uchar *d, qint64 n, qint64 pos, int minCodeSize, qint64 pixels)
{
    if (minCodeSize < 1 || minCodeSize > 11)
        return true; // not a stream this check can follow: the decoder judges
    const int clear = 1 << minCodeSize, endCode = clear + 1;
    std::array<qint64, 4096> length{};
    std::fill(length.begin(), length.begin() + clear, 1);
    int size = minCodeSize + 1, next = clear + 2, prev = -1;
    qint64 out = 0;
    LzwReader reader{d, n, pos};
    int code = 0;
    while (out < pixels) {
        if (!reader.next(size, code))
            return false;
        if (code == clear) {
            size = minCodeSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code == endCode)
            return false;
        qint64 len = 0;
        if (prev < 0) {
            if (code >= clear)
                return false; // no entry to refer to after a clear
            len = 1;
        } else if (code < next) {
            len = length[code];
            if (next < 4096)
                length[next++] = length[prev] + 1;
        } else if (code == next && next < 4096) {
            len = length[prev] + 1;
            length[next++] = len;
        } else {
            return false; // a code not yet defined
        }
        out += len;
        prev = code;
        if (next == (1 << size) && size < 12)
            ++size;
    }
    return true;
}

// Skips data sub-blocks up to and past their terminator; false when the
// data ends first.
bool skipSubBlocks(const uchar *d, qint64 n, qint64 &pos)
{
    for (;;) {
        if (pos >= n)
            return false;
        const uchar length = d[pos++];
        if (length == 0)
            return true;
        pos += length;
    }
}

} // namespace

bool hasBmpSignature(const QByteArray &data)
{
    return startsWith(data, "BM", 2);
}

bool hasGifSignature(const QByteArray &data)
{
    return startsWith(data, "GIF87a", 6) || startsWith(data, "GIF89a", 6);
}

bool hasPngSignature(const QByteArray &data)
{
    return startsWith(data, "\x89PNG\r\n\x1a\n", 8);
}

bool hasJpegSignature(const QByteArray &data)
{
    return startsWith(data, "\xff\xd8\xff", 3);
}

bool bmpCutShort(const QByteArray &data)
{
    const uchar *d = bytes(data);
    const qint64 n = data.size();
    if (n < 18)
        return true; // not even the bitmap header's size
    const qint64 offBits = le32(d + 10), headerSize = le32(d + 14);
    qint64 width = 0, height = 0;
    quint32 bitCount = 0, compression = 0;
    if (headerSize == 12) {
        if (n < 26)
            return true;
        width = le16(d + 18);
        height = le16(d + 20);
        bitCount = le16(d + 24);
    } else if (headerSize >= 40) {
        if (n < 14 + 40)
            return true;
        width = qint32(le32(d + 18));
        height = qint32(le32(d + 22));
        bitCount = le16(d + 28);
        compression = le32(d + 30);
    } else {
        return false;
    }
    if (width <= 0 || height == 0 || bitCount == 0)
        return false; // refused by the decoder anyway
    const qint64 rows = std::abs(height);
    // The decoder reads the pixels from the offset the file header gives
    // when it lies past the headers.
    const qint64 start = std::max(offBits, 14 + headerSize);
    if (start > n)
        return true;
    switch (compression) {
    case 0: // plain rows
    case 3: // rows with bit fields
    case 6: {
        const qint64 stride = ((width * bitCount + 31) / 32) * 4;
        return rows > (n - start) / stride;
    }
    case 1: return bitCount == 8 && !rleComplete(d, n, start, rows, true);
    case 2: return bitCount == 4 && !rleComplete(d, n, start, rows, false);
    default: return false;
    }
}

bool gifFirstImageIncomplete(const QByteArray &data)
{
    const uchar *d = bytes(data);
    const qint64 n = data.size();
    if (n < 13)
        return true;
    qint64 pos = 13;
    if (d[10] & 0x80)
        pos += 3LL * (2 << (d[10] & 7)); // the global colour table
    for (;;) {
        if (pos >= n)
            return true;
        if (d[pos] == 0x21) { // an extension: its label, then sub-blocks
            pos += 2;
            if (!skipSubBlocks(d, n, pos))
                return true;
        } else if (d[pos] == 0x2C) { // the first image
            if (pos + 10 > n)
                return true;
            const qint64 pixels = qint64(le16(d + pos + 5)) * le16(d + pos + 7);
            const uchar flags = d[pos + 9];
            pos += 10;
            if (flags & 0x80)
                pos += 3LL * (2 << (flags & 7)); // its local colour table
            if (pos >= n)
                return true;
            const int minCodeSize = d[pos++];
            return !lzwHoldsPixels(d, n, pos, minCodeSize, pixels);
        } else {
            return false; // the trailer or an unknown block: the decoder judges
        }
    }
}

} // namespace orvex
