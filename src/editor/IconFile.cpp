/*
 * Reads icon (.ico), cursor (.cur) and RIFF "ACON" animated cursor data into IconImage records,
 * each a premultiplied ARGB colour image with a 1-bit mask. readIconFile limits the file size, and
 * readIconFileData sends data beginning with "RIFF" to the animated path. The animated path finds
 * one frame's embedded icon file and hands it to readIconBytes, which walks the directory and
 * decodes each image as PNG or as a DIB with colour bits and an AND mask. Every read goes through
 * Bytes offsets proven by has(). Decoding stops at the first failing image and records the error
 * and its index.
 */
#include "editor/IconFile.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvex {

// An enum value missing from the switch yields an empty string.
QString iconErrorText(IconError e)
{
    switch (e) {
    case IconError::None: return QStringLiteral("no error");
    case IconError::CannotOpen: return QStringLiteral("the file cannot be read");
    case IconError::NotIconFile: return QStringLiteral("not an icon or cursor file");
    case IconError::Truncated: return QStringLiteral("the file is cut short");
    case IconError::BadBitmapHeader: return QStringLiteral("damaged image header");
    case IconError::UnsupportedBitCount: return QStringLiteral("unsupported number of bits per pixel");
    case IconError::UnsupportedCompression: return QStringLiteral("unsupported compression");
    case IconError::BadPng: return QStringLiteral("damaged PNG image");
    case IconError::TooLarge: return QStringLiteral("image too large");
    case IconError::BadAnimation: return QStringLiteral("damaged animated cursor");
    }
    return QString();
}

namespace {

// Little-endian reads that never leave [0, size).
class Bytes {
public:
    Bytes(const uchar *data, qint64 size) : m_data(data), m_size(size) {}
    qint64 size() const { return m_size; }
    // Compares n with m_size - offset rather than computing offset + n, so large values cannot
    // overflow. With size 10, has(10, 0) is true and has(8, 4) is false.
    bool has(qint64 offset, qint64 n) const
    {
        return offset >= 0 && n >= 0 && offset <= m_size && n <= m_size - offset;
    }
    // u16, u32, i32 and at() do no checking themselves; callers must first prove the range with
    // has() or an equivalent size test.
    quint16 u16(qint64 o) const { return quint16(m_data[o] | (m_data[o + 1] << 8)); }
    quint32 u32(qint64 o) const
    {
        return quint32(m_data[o]) | (quint32(m_data[o + 1]) << 8) | (quint32(m_data[o + 2]) << 16) |
               (quint32(m_data[o + 3]) << 24);
    }
    qint32 i32(qint64 o) const { return qint32(u32(o)); }
    const uchar *at(qint64 o) const { return m_data + o; }

private:
    const uchar *m_data;
    qint64 m_size;
};

const char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

// Bit 0 maps to black and bit 1 to white, and every bit starts clear. A set bit marks a
// transparent (AND) pixel. A failed allocation returns the null image untouched.
QImage newMask(int w, int h)
{
    QImage m(w, h, QImage::Format_Mono);
    if (!m.isNull()) {
        m.setColorTable({0xFF000000u, 0xFFFFFFFFu});
        m.fill(0);
    }
    return m;
}

// Bits run most significant first: x = 10 reads byte 1, bit 7 - 2 = 5.
bool maskBit(const QImage &mask, int x, int y)
{
    return (mask.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

void setMaskBit(QImage &mask, int x, int y)
{
    mask.scanLine(y)[x >> 3] |= uchar(0x80 >> (x & 7));
}

// Scales each channel by alpha with rounding: a = 128 and c = 255 give (32640 + 127) / 255 = 128.
// Opaque pixels are returned unchanged.
quint32 premultiply(quint32 argb)
{
    const quint32 a = argb >> 24;
    if (a == 255)
        return argb;
    auto ch = [a](quint32 c) { return (c * a + 127) / 255; };
    return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

// Bytes 12..15 must be the IHDR tag and 16..23 hold the big-endian width and height, so 24 bytes
// is the least that can be checked.
IconError decodePng(const Bytes &b, qint64 offset, qint64 available, IconImage &out)
{
    // Check the announced size in IHDR before letting the decoder allocate.
    if (available < 24)
        return IconError::Truncated;
    const uchar *p = b.at(offset);
    if (std::memcmp(p + 12, "IHDR", 4) != 0)
        return IconError::BadPng;
    const quint32 w = (quint32(p[16]) << 24) | (quint32(p[17]) << 16) | (quint32(p[18]) << 8) | p[19];
    const quint32 h = (quint32(p[20]) << 24) | (quint32(p[21]) << 16) | (quint32(p[22]) << 8) | p[23];
    if (w == 0 || h == 0)
        return IconError::BadPng;
    if (w > quint32(kMaxIconSide) || h > quint32(kMaxIconSide))
        return IconError::TooLarge;
    QImage img = QImage::fromData(p, int(available), "PNG");
    // The decoded size must equal the IHDR size, or the PNG counts as damaged.
    if (img.isNull() || img.width() != int(w) || img.height() != int(h))
        return IconError::BadPng;
    out.colour = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out.mask = newMask(out.colour.width(), out.colour.height());
    // PNG images get a mask derived from alpha: each fully transparent pixel sets its bit.
    for (int y = 0; y < out.colour.height(); ++y) {
        const quint32 *row = reinterpret_cast<const quint32 *>(out.colour.constScanLine(y));
        for (int x = 0; x < out.colour.width(); ++x) {
            if ((row[x] >> 24) == 0)
                setMaskBit(out.mask, x, y);
        }
    }
    out.hasAlpha = true;
    out.png = true;
    out.bitCount = 32;
    return IconError::None;
}

IconError decodeBitmap(const Bytes &b, qint64 offset, qint64 available, IconImage &out)
{
    if (available < 40)
        return IconError::Truncated;
    // All these header fields lie within the first 40 bytes checked above; coloursUsed ends at
    // byte 36.
    const quint32 headerSize = b.u32(offset);
    const qint32 width = b.i32(offset + 4);
    const qint32 doubleHeight = b.i32(offset + 8);
    const int bitCount = b.u16(offset + 14);
    const quint32 compression = b.u32(offset + 16);
    const quint32 coloursUsed = b.u32(offset + 32);
    if (headerSize < 40)
        return IconError::BadBitmapHeader;
    if (headerSize > quint32(available))
        return IconError::Truncated;
    // The stored height covers colour rows plus mask rows, so a 32 x 32 icon stores 64. A negative
    // stored height comes out as height <= 0 and is refused below.
    const qint32 height = doubleHeight >> 1; // the height counts the colour bits and the mask
    if (width <= 0 || height <= 0)
        return IconError::BadBitmapHeader;
    if (width > kMaxIconSide || height > kMaxIconSide)
        return IconError::TooLarge;
    const bool paletted = bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8;
    if (!paletted && bitCount != 24 && bitCount != 32)
        return IconError::UnsupportedBitCount;
    if (compression != 0)
        return IconError::UnsupportedCompression;

    int paletteSize = 0;
    if (paletted) {
        // The palette has 2^bitCount entries, or fewer when coloursUsed names a smaller count: a
        // 4-bit image with coloursUsed 6 reads 6 entries. A larger coloursUsed is ignored.
        paletteSize = 1 << bitCount;
        if (coloursUsed > 0 && coloursUsed < quint32(paletteSize))
            paletteSize = int(coloursUsed);
    }
    // Rows are padded to 4 bytes. A 24-bit row of width 5 takes (120 + 31) / 32 * 4 = 16 bytes,
    // and its mask row takes 4.
    const qint64 stride = ((qint64(bitCount) * width + 31) / 32) * 4;
    const qint64 maskStride = ((qint64(width) + 31) / 32) * 4;
    const qint64 paletteAt = offset + headerSize;
    const qint64 bitsAt = paletteAt + qint64(paletteSize) * 4;
    const qint64 maskAt = bitsAt + stride * height;
    const qint64 end = offset + available;
    // This check also covers the palette, which lies before the bits. The mask may be missing, but
    // that is accepted only when 32-bit pixels carry alpha.
    if (bitsAt + stride * height > end)
        return IconError::Truncated;
    const bool haveMask = maskAt + maskStride * height <= end;

    QImage colour(width, height, QImage::Format_ARGB32_Premultiplied);
    if (colour.isNull())
        return IconError::TooLarge;
    quint32 palette[256] = {};
    for (int i = 0; i < paletteSize; ++i)
        palette[i] = 0xFF000000u | (b.u32(paletteAt + 4 * i) & 0x00FFFFFFu);

    bool anyAlpha = false;
    // A 32-bit image has alpha when any alpha byte is non-zero. Otherwise every pixel is made
    // opaque and the mask alone decides transparency.
    if (bitCount == 32) {
        for (int y = 0; y < height && !anyAlpha; ++y) {
            const uchar *src = b.at(bitsAt + stride * (height - 1 - y));
            for (int x = 0; x < width; ++x) {
                if (src[4 * x + 3] != 0) {
                    anyAlpha = true;
                    break;
                }
            }
        }
    }
    if (!haveMask && !anyAlpha)
        return IconError::Truncated;

    for (int y = 0; y < height; ++y) {
        const uchar *src = b.at(bitsAt + stride * (height - 1 - y)); // rows are stored bottom-up
        quint32 *dst = reinterpret_cast<quint32 *>(colour.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 px;
            if (paletted) {
                const int bitPos = x * bitCount;
                // Indexes are packed from the high bits. At 4 bits, x = 3 gives bitPos 12, byte 1
                // and shift 8 - 4 - 4 = 0, which is the low nibble. An index past the palette
                // becomes opaque black.
                const int index = (src[bitPos >> 3] >> (8 - bitCount - (bitPos & 7))) & ((1 << bitCount) - 1);
                px = index < paletteSize ? palette[index] : 0xFF000000u;
            } else if (bitCount == 24) {
                const uchar *p = src + 3 * x;
                // Pixels are stored in B, G, R order.
                px = 0xFF000000u | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
            } else {
                const uchar *p = src + 4 * x;
                const quint32 a = anyAlpha ? p[3] : 255;
                px = premultiply((a << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0]);
            }
            dst[x] = px;
        }
    }

    QImage mask = newMask(width, height);
    if (mask.isNull())
        return IconError::TooLarge;
    // Stored mask rows are bottom-up like the colour rows and copied as (width + 7) / 8 bytes
    // each. Without a stored mask, the mask comes from alpha 0.
    if (haveMask) {
        for (int y = 0; y < height; ++y)
            std::memcpy(mask.scanLine(y), b.at(maskAt + maskStride * (height - 1 - y)), size_t((width + 7) / 8));
    } else {
        for (int y = 0; y < height; ++y) {
            const quint32 *row = reinterpret_cast<const quint32 *>(colour.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                if ((row[x] >> 24) == 0)
                    setMaskBit(mask, x, y);
            }
        }
    }
    out.colour = colour;
    out.mask = mask;
    out.hasAlpha = anyAlpha;
    out.png = false;
    out.bitCount = bitCount;
    out.paletteSize = paletteSize;
    return IconError::None;
}

// The 6-byte header holds reserved (0), type (1 for icon, 2 for cursor) and count, followed by
// 16-byte directory entries. For cursors, an entry's planes and bit-count fields hold the hot
// spot.
IconFile readIconBytes(const Bytes &b)
{
    IconFile f;
    if (b.size() > kMaxIconFileBytes) {
        f.error = IconError::TooLarge;
        return f;
    }
    if (!b.has(0, 6)) {
        f.error = IconError::Truncated;
        return f;
    }
    const int reserved = b.u16(0), type = b.u16(2), count = b.u16(4);
    if (reserved != 0 || (type != 1 && type != 2)) {
        f.error = IconError::NotIconFile;
        return f;
    }
    f.type = IconFileType(type);
    // The whole directory is bounds-checked before any entry is read.
    if (!b.has(6, qint64(count) * 16)) {
        f.error = IconError::Truncated;
        return f;
    }
    for (int i = 0; i < count; ++i) {
        const qint64 o = 6 + 16 * qint64(i);
        IconDirEntry e;
        e.width = b.at(o)[0];
        e.height = b.at(o)[1];
        e.colourCount = b.at(o)[2];
        e.planesOrHotX = b.u16(o + 4);
        e.bitCountOrHotY = b.u16(o + 6);
        e.bytes = b.u32(o + 8);
        e.offset = b.u32(o + 12);
        f.entries.append(e);
    }
    for (int i = 0; i < count; ++i) {
        const IconDirEntry &e = f.entries[i];
        IconImage img;
        IconError err = IconError::None;
        const qint64 offset = e.offset;
        // Eight bytes are enough to tell a PNG signature from a bitmap header; decodeBitmap then
        // asks for its own 40.
        if (!b.has(offset, 8)) {
            err = IconError::Truncated;
        } else {
            // The directory's byte count is often wrong in real files; the
            // image may use whatever the file holds from its offset on.
            const qint64 available = b.size() - offset;
            if (std::memcmp(b.at(offset), kPngSignature, 8) == 0)
                err = decodePng(b, offset, available, img);
            else
                err = decodeBitmap(b, offset, available, img);
        }
        // Images decoded before the failure stay in f.images, and failedIndex names the entry that
        // failed.
        if (err != IconError::None) {
            f.error = err;
            f.failedIndex = i;
            break;
        }
        if (f.type == IconFileType::Cursor)
            img.hotSpot = QPoint(e.planesOrHotX, e.bitCountOrHotY);
        f.images.append(img);
    }
    return f;
}

bool tagIs(const Bytes &b, qint64 o, const char *tag)
{
    return std::memcmp(b.at(o), tag, 4) == 0;
}

} // namespace

IconFile readIconData(const QByteArray &data)
{
    return readIconBytes(Bytes(reinterpret_cast<const uchar *>(data.constData()), data.size()));
}

// Collects the "icon" chunks inside LIST "fram" and decodes only one of them. That is the frame
// named by the first "seq " entry when it is in range, else frame 0. Fewer than 12 bytes gives
// Truncated and wrong tags give NotIconFile.
IconFile readAnimatedCursorData(const QByteArray &data)
{
    IconFile bad;
    bad.animated = true;
    const Bytes b(reinterpret_cast<const uchar *>(data.constData()), data.size());
    if (b.size() > kMaxIconFileBytes) {
        bad.error = IconError::TooLarge;
        return bad;
    }
    if (!b.has(0, 12) || !tagIs(b, 0, "RIFF") || !tagIs(b, 8, "ACON")) {
        bad.error = b.has(0, 12) ? IconError::NotIconFile : IconError::Truncated;
        return bad;
    }
    // The RIFF size counts the bytes after the 8-byte header. A declared size past the data is cut
    // to the data's end.
    const qint64 riffEnd = std::min<qint64>(b.size(), 8 + qint64(b.u32(4)));

    QVector<QPair<qint64, qint64>> frames; // offset and size of each "icon" chunk
    std::optional<quint32> firstStep;
    bool framesAreIcons = true;

    // Walks the chunks in [from, to); descends into LIST "fram".
    auto walk = [&](auto &&self, qint64 from, qint64 to, bool inFrames) -> void {
        qint64 o = from;
        while (o + 8 <= to) {
            const qint64 size = b.u32(o + 4);
            const qint64 body = o + 8;
            if (size > to - body)
                break; // a chunk running past its container: stop here
            if (inFrames && tagIs(b, o, "icon")) {
                frames.append({body, size});
            } else if (!inFrames && tagIs(b, o, "LIST") && size >= 4 && tagIs(b, body, "fram")) {
                self(self, body + 4, body + size, true);
            } else if (!inFrames && tagIs(b, o, "seq ") && size >= 4 && !firstStep) {
                // Only the first "seq " chunk is used.
                firstStep = b.u32(body);
            } else if (!inFrames && tagIs(b, o, "anih") && size >= 36) {
                // An anih chunk without the AF_ICON flag means the frames are not icons, and the
                // file is refused below.
                framesAreIcons = (b.u32(body + 32) & 1) != 0; // AF_ICON
            }
            // Chunks are padded to even length: a 9-byte body is followed by one pad byte, so the
            // next chunk starts 18 bytes on.
            o = body + size + (size & 1);
        }
    };
    walk(walk, 12, riffEnd, false);

    if (!framesAreIcons || frames.isEmpty()) {
        bad.error = IconError::BadAnimation;
        return bad;
    }
    const qint64 index = firstStep && *firstStep < quint32(frames.size()) ? qint64(*firstStep) : 0;
    const auto [offset, size] = frames[index];
    // The frame body is an icon file in its own right, so its offsets are relative to the chunk
    // body.
    IconFile f = readIconBytes(Bytes(b.at(offset), size));
    f.animated = true;
    return f;
}

IconFile readIconFileData(const QByteArray &data)
{
    if (data.startsWith("RIFF"))
        return readAnimatedCursorData(data);
    return readIconData(data);
}

IconFile readIconFile(const QString &path)
{
    QFile file(path);
    IconFile f;
    if (!file.open(QIODevice::ReadOnly)) {
        f.error = IconError::CannotOpen;
        return f;
    }
    if (file.size() > kMaxIconFileBytes) {
        f.error = IconError::TooLarge;
        return f;
    }
    return readIconFileData(file.readAll());
}

// Only cursors or animated cursors are accepted. The image whose width is nearest to size wins, a
// tie goes to more bits per pixel, and on a full tie the earlier image stays. For size 32 among
// widths 16, 32 and 48, the 32 is picked.
std::optional<IconImage> loadCursorFile(const QString &path, int size)
{
    const IconFile f = readIconFile(path);
    if (!f.ok() || f.images.isEmpty())
        return std::nullopt;
    if (f.type != IconFileType::Cursor && !f.animated)
        return std::nullopt;
    const IconImage *best = nullptr;
    for (const IconImage &img : f.images) {
        if (!best) {
            best = &img;
            continue;
        }
        const int d = std::abs(img.width() - size), bd = std::abs(best->width() - size);
        if (d < bd || (d == bd && img.bitCount > best->bitCount))
            best = &img;
    }
    return *best;
}

// Images with alpha already carry their transparency; in the others each masked pixel is zeroed to
// transparent.
QImage iconToArgb(const IconImage &icon)
{
    QImage out = icon.colour.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (icon.hasAlpha || out.isNull())
        return out;
    for (int y = 0; y < out.height(); ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (maskBit(icon.mask, x, y))
                row[x] = 0;
        }
    }
    return out;
}

// Composites in place on a 32-bit target and keeps the target's alpha. With alpha, the
// premultiplied source goes over the destination as s + d * (255 - a) / 255, capped at 255.
// Without alpha it uses AND/XOR: a set mask bit XORs the colour into the destination, and a clear
// bit replaces the destination with the colour.
void drawIcon(QImage &target, const IconImage &icon, QPoint topLeft)
{
    if (target.isNull() || icon.colour.isNull() || target.depth() != 32)
        return;
    // Clipped to the target. With topLeft x = -4, an icon 16 wide and a target 10 wide, x runs
    // 0..9 and sx runs 4..13.
    const int x0 = std::max(0, topLeft.x()), y0 = std::max(0, topLeft.y());
    const int x1 = std::min(target.width(), topLeft.x() + icon.width());
    const int y1 = std::min(target.height(), topLeft.y() + icon.height());
    for (int y = y0; y < y1; ++y) {
        const int sy = y - topLeft.y();
        const quint32 *src = reinterpret_cast<const quint32 *>(icon.colour.constScanLine(sy));
        quint32 *dst = reinterpret_cast<quint32 *>(target.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const int sx = x - topLeft.x();
            const quint32 s = src[sx], d = dst[x];
            quint32 rgb;
            if (icon.hasAlpha) {
                const quint32 a = s >> 24, keep = 255 - a;
                auto ch = [&](int shift) {
                    const quint32 v = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * keep + 127) / 255;
                    return std::min<quint32>(v, 255) << shift;
                };
                rgb = ch(16) | ch(8) | ch(0);
            } else {
                const quint32 andMask = maskBit(icon.mask, sx, sy) ? 0x00FFFFFFu : 0u;
                rgb = ((d & andMask) ^ s) & 0x00FFFFFFu;
            }
            dst[x] = rgb | (d & 0xFF000000u);
        }
    }
}

// Pixels with alpha 0 get their mask bit set, so the mask agrees with the colour image.
IconImage iconFromArgb(const QImage &argb, QPoint hotSpot)
{
    IconImage icon;
    icon.colour = argb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    icon.mask = newMask(icon.colour.width(), icon.colour.height());
    for (int y = 0; y < icon.colour.height(); ++y) {
        const quint32 *row = reinterpret_cast<const quint32 *>(icon.colour.constScanLine(y));
        for (int x = 0; x < icon.colour.width(); ++x) {
            if ((row[x] >> 24) == 0)
                setMaskBit(icon.mask, x, y);
        }
    }
    icon.hasAlpha = true;
    icon.bitCount = 32;
    icon.hotSpot = hotSpot;
    return icon;
}

IconImage mirroredIcon(const IconImage &icon, bool horizontal, bool vertical)
{
    // Colour and mask are flipped together so they stay aligned; the hot spot is copied unchanged.
    IconImage out = icon;
    out.colour = icon.colour.mirrored(horizontal, vertical);
    out.mask = icon.mask.mirrored(horizontal, vertical);
    return out;
}

} // namespace orvex
