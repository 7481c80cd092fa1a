/*
 * Parses .ico, .cur and .ani data into a header, a directory and decoded images, reading every
 * field through a bounds-checked little-endian view. parseSource turns raw bytes into an
 * IconSource, first finding the frame shown inside an .ani RIFF container. inspect checks one
 * entry's own PNG or bitmap header and fills a BitmapLayout. decodeIconEntry runs inspect again
 * and decodes pixels from that layout, so what is listed and what is decoded agree. decodeAll
 * repeats this for each entry under a total pixel budget, while chooseCursorImage ranks entries by
 * inspection alone and decodes only the one it picks.
 */
#include "document/IconFile.h"

#include "document/FileBytes.h"
#include "document/IconMask.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvex {

// Maps each IconError to a fixed English phrase; a value outside the enumeration falls out of the
// switch and gets an empty string.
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
    case IconError::NotRegularFile: return QStringLiteral("not a regular file");
    }
    return QString();
}

namespace {

using iconmask::maskBit;
using iconmask::newMask;
using iconmask::setMaskBit;

// Little-endian reads that never leave [0, size).
class Bytes {
public:
    Bytes(const uchar *data, qint64 size) : m_data(data), m_size(size) {}
    qint64 size() const { return m_size; }
    // Written as n <= m_size - offset rather than offset + n <= m_size, so huge values read from
    // the file cannot overflow the sum; for example, offset 10 and n 8 in a 16-byte view fail
    // because 8 > 6.
    bool has(qint64 offset, qint64 n) const
    {
        return offset >= 0 && n >= 0 && offset <= m_size && n <= m_size - offset;
    }
    // The read accessors do no checking themselves: every caller first proves the bytes lie
    // inside, with has() or an equivalent comparison against the size.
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

// An entry whose first eight bytes match these is treated as PNG rather than as a bitmap.
const char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

// Scales each colour channel by alpha, rounding to nearest. For 0x80FF0000, a = 128 and red
// becomes (255 * 128 + 127) / 255 = 128, giving 0x80800000. Opaque pixels are returned unchanged.
quint32 premultiply(quint32 argb)
{
    const quint32 a = argb >> 24;
    if (a == 255)
        return argb;
    auto ch = [a](quint32 c) { return (c * a + 127) / 255; };
    return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

// Where the parts of a bitmap image lie, from its header.
struct BitmapLayout {
    int width = 0, height = 0, bitCount = 0, paletteSize = 0;
    bool paletted = false;
    // Absolute offsets into the view: the palette follows the header, the colour bits follow the
    // palette, and the mask follows the colour bits; end is one past the last byte the image may
    // use.
    qint64 stride = 0, maskStride = 0, paletteAt = 0, bitsAt = 0, maskAt = 0, end = 0;
    bool hasMask = false;
};

// Checks a bitmap image's header against the data, in the order the list
// reports problems: compression, then bit count, then what is cut short.
IconError checkBitmap(const Bytes &b, qint64 offset, qint64 available, BitmapLayout &l, qint64 &shortBytes)
{
    // Forty bytes is the fixed part of the header that every field below is read from; shortBytes
    // then reports the bytes there were, never a negative count.
    if (available < 40) {
        shortBytes = std::max<qint64>(available, 0);
        return IconError::Truncated;
    }
    const quint32 headerSize = b.u32(offset);
    const qint32 width = b.i32(offset + 4);
    const qint32 doubleHeight = b.i32(offset + 8);
    const int bitCount = b.u16(offset + 14);
    const quint32 compression = b.u32(offset + 16);
    const quint32 coloursUsed = b.u32(offset + 32);
    l.bitCount = bitCount;
    if (headerSize < 40)
        return IconError::BadBitmapHeader;
    // Headers smaller than 40 are ruled out first. A header larger than the data counts as cut
    // short, with all available bytes reported.
    if (headerSize > quint32(available)) {
        shortBytes = available;
        return IconError::Truncated;
    }
    // Shifting halves the stored height, which covers both colour rows and mask rows: 64 gives 32,
    // and an odd 65 also gives 32. A negative stored height stays negative and is rejected just
    // below.
    const qint32 height = doubleHeight >> 1; // the height counts the colour bits and the mask
    if (width <= 0 || height <= 0)
        return IconError::BadBitmapHeader;
    l.width = width;
    l.height = height;
    if (compression != 0)
        return IconError::UnsupportedCompression;
    l.paletted = bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8;
    if (!l.paletted && bitCount != 24 && bitCount != 32)
        return IconError::UnsupportedBitCount;
    // The size limit is checked only after compression and bit count, keeping the error order the
    // list reports. It also keeps the stride and offset arithmetic below small.
    if (width > kMaxIconSide || height > kMaxIconSide)
        return IconError::TooLarge;

    if (l.paletted) {
        // A palette holds 2^bitCount entries unless the header's colour count names fewer. A count
        // of zero, or one at or above the full size, keeps the full palette, so at most 256
        // entries are ever read.
        l.paletteSize = 1 << bitCount;
        if (coloursUsed > 0 && coloursUsed < quint32(l.paletteSize))
            l.paletteSize = int(coloursUsed);
    }
    // Rows are padded to a multiple of four bytes. At 4 bits and width 13 a row needs 52 bits,
    // rounded up to 64, a stride of 8 bytes. The 1-bit mask at the same width takes 4 bytes per
    // row.
    l.stride = ((qint64(bitCount) * width + 31) / 32) * 4;
    l.maskStride = ((qint64(width) + 31) / 32) * 4;
    l.paletteAt = offset + headerSize;
    l.bitsAt = l.paletteAt + qint64(l.paletteSize) * 4;
    l.maskAt = l.bitsAt + l.stride * height;
    l.end = offset + available;
    // shortBytes tells how much of the part cut short is present: the bytes after the header for a
    // missing palette, and the bytes after the palette for missing colour bits.
    if (l.bitsAt > l.end) {
        shortBytes = l.end - l.paletteAt;
        return IconError::Truncated;
    }
    if (l.maskAt > l.end) {
        shortBytes = l.end - l.bitsAt;
        return IconError::Truncated;
    }
    // A missing mask is not an error here: decodeBitmap can still build one from a 32-bit alpha
    // channel, and inspect reports how many mask bytes exist.
    l.hasMask = l.maskAt + l.maskStride * height <= l.end;
    return IconError::None;
}

IconError checkPng(const Bytes &b, qint64 offset, qint64 available, int &w, int &h, qint64 &shortBytes)
{
    // The announced size in IHDR is checked before a decoder may allocate.
    if (available < 24) {
        shortBytes = available;
        return IconError::Truncated;
    }
    // The first 24 bytes cover the signature, the first chunk's length, the IHDR tag at 12, and
    // the big-endian width and height at 16 and 20. inspect has already matched the signature.
    const uchar *p = b.at(offset);
    if (std::memcmp(p + 12, "IHDR", 4) != 0)
        return IconError::BadPng;
    const quint32 pw = (quint32(p[16]) << 24) | (quint32(p[17]) << 16) | (quint32(p[18]) << 8) | p[19];
    const quint32 ph = (quint32(p[20]) << 24) | (quint32(p[21]) << 16) | (quint32(p[22]) << 8) | p[23];
    // A zero side is refused as damaged. Sides over kMaxIconSide are refused before QImage is
    // asked to decode anything.
    if (pw == 0 || ph == 0)
        return IconError::BadPng;
    if (pw > quint32(kMaxIconSide) || ph > quint32(kMaxIconSide))
        return IconError::TooLarge;
    w = int(pw);
    h = int(ph);
    return IconError::None;
}

IconError decodePng(const Bytes &b, qint64 offset, qint64 available, int w, int h, IconImage &out)
{
    // The decoder gets every byte from the offset to the end, not the directory's byte count. A
    // decoded size that differs from IHDR counts as damage, so the checked dimensions are the ones
    // used.
    QImage img = QImage::fromData(b.at(offset), int(available), "PNG");
    if (img.isNull() || img.width() != w || img.height() != h)
        return IconError::BadPng;
    // Both forms are kept: stored for drawing by the mask alone, colour for blending. A null
    // conversion is reported as TooLarge.
    out.stored = img.convertToFormat(QImage::Format_ARGB32);
    out.colour = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.stored.isNull() || out.colour.isNull())
        return IconError::TooLarge;
    out.mask = newMask(w, h);
    if (out.mask.isNull())
        return IconError::TooLarge;
    // A PNG image has no AND mask, so one is derived: exactly the fully transparent pixels get
    // mask bit 1.
    for (int y = 0; y < h; ++y) {
        const quint32 *row = reinterpret_cast<const quint32 *>(out.colour.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0)
                setMaskBit(out.mask, x, y);
        }
    }
    out.hasAlpha = true;
    out.png = true;
    out.bitCount = 32;
    out.paletteSize = 0;
    return IconError::None;
}

IconError decodeBitmap(const Bytes &b, const BitmapLayout &l, IconImage &out)
{
    const int width = l.width, height = l.height, bitCount = l.bitCount, paletteSize = l.paletteSize;
    // Palette entries are forced opaque and their fourth byte is ignored. Unused slots stay zero,
    // and indexes at or past paletteSize are drawn as opaque black below.
    quint32 palette[256] = {};
    for (int i = 0; i < paletteSize; ++i)
        palette[i] = 0xFF000000u | (b.u32(l.paletteAt + 4 * i) & 0x00FFFFFFu);

    bool anyAlpha = false;
    // A 32-bit image counts as having alpha only if some pixel's fourth byte is nonzero. When
    // every such byte is zero, the image relies on its mask and is drawn opaque.
    if (bitCount == 32) {
        for (int y = 0; y < height && !anyAlpha; ++y) {
            const uchar *src = b.at(l.bitsAt + l.stride * y);
            for (int x = 0; x < width; ++x) {
                if (src[4 * x + 3] != 0) {
                    anyAlpha = true;
                    break;
                }
            }
        }
    }
    // With neither mask rows in the data nor an alpha channel, there is no transparency to build,
    // so the entry is reported as cut short.
    if (!l.hasMask && !anyAlpha)
        return IconError::Truncated;

    QImage colour(width, height, QImage::Format_ARGB32_Premultiplied);
    QImage stored;
    if (anyAlpha)
        stored = QImage(width, height, QImage::Format_ARGB32);
    if (colour.isNull() || (anyAlpha && stored.isNull()))
        return IconError::TooLarge;
    for (int y = 0; y < height; ++y) {
        const uchar *src = b.at(l.bitsAt + l.stride * (height - 1 - y)); // rows are stored bottom-up
        quint32 *dst = reinterpret_cast<quint32 *>(colour.scanLine(y));
        if (l.paletted) {
            const int valueMask = (1 << bitCount) - 1;
            for (int x = 0; x < width; ++x) {
                const int bitPos = x * bitCount;
                // Pixels are packed from the high bits of each byte. At 4 bits, x = 2 has bitPos 8
                // and shift 4, the high nibble of byte 1; x = 3 shifts by 0, the low nibble.
                const int index = (src[bitPos >> 3] >> (8 - bitCount - (bitPos & 7))) & valueMask;
                dst[x] = index < paletteSize ? palette[index] : 0xFF000000u;
            }
        } else if (bitCount == 24) {
            for (int x = 0; x < width; ++x) {
                const uchar *p = src + 3 * x;
                // Bitmap pixels are stored blue, green, red, so p[2] is the red channel.
                dst[x] = 0xFF000000u | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
            }
        } else {
            quint32 *raw = anyAlpha ? reinterpret_cast<quint32 *>(stored.scanLine(y)) : nullptr;
            for (int x = 0; x < width; ++x) {
                const uchar *p = src + 4 * x;
                // Without any alpha in the image, the fourth byte is ignored and every pixel is
                // opaque, so premultiply returns it unchanged.
                const quint32 a = anyAlpha ? p[3] : 255;
                const quint32 argb = (a << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
                if (raw)
                    raw[x] = argb;
                dst[x] = premultiply(argb);
            }
        }
    }

    QImage mask = newMask(width, height);
    if (mask.isNull())
        return IconError::TooLarge;
    if (l.hasMask) {
        // Mask rows are bottom-up too. Only the (width + 7) / 8 bytes holding pixels are copied;
        // the padding of the file's 4-byte rows is left behind.
        for (int y = 0; y < height; ++y)
            std::memcpy(mask.scanLine(y), b.at(l.maskAt + l.maskStride * (height - 1 - y)), size_t((width + 7) / 8));
    } else {
        // Without stored mask rows, the mask is derived from alpha as for PNG images. This branch
        // is reached only when anyAlpha is true.
        for (int y = 0; y < height; ++y) {
            const quint32 *row = reinterpret_cast<const quint32 *>(colour.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                if ((row[x] >> 24) == 0)
                    setMaskBit(mask, x, y);
            }
        }
    }
    out.colour = colour;
    out.stored = stored;
    out.mask = mask;
    out.hasAlpha = anyAlpha;
    out.png = false;
    out.bitCount = bitCount;
    out.paletteSize = paletteSize;
    return IconError::None;
}

// Compares a four-character chunk tag; the caller must have made sure four bytes exist at o.
bool tagIs(const Bytes &b, qint64 o, const char *tag)
{
    return std::memcmp(b.at(o), tag, 4) == 0;
}

// A real animation has a few dozen frames; the directory of frames is not
// allowed to grow with a file made of empty chunks.
constexpr int kMaxAniFrames = 1 << 16;

// The .ani's frame shown first: its offset and size, or an error.
IconError findAnimatedFrame(const Bytes &b, qint64 &frameAt, qint64 &frameSize)
{
    // Data shorter than 12 bytes is Truncated; data long enough but lacking RIFF or ACON is
    // NotIconFile.
    if (!b.has(0, 12) || !tagIs(b, 0, "RIFF") || !tagIs(b, 8, "ACON"))
        return b.has(0, 12) ? IconError::NotIconFile : IconError::Truncated;
    // The RIFF size field can claim more than the data holds, so the walk is limited to the
    // smaller of the two.
    const qint64 riffEnd = std::min<qint64>(b.size(), 8 + qint64(b.u32(4)));

    QVector<QPair<qint64, qint64>> frames; // offset and size of each "icon" chunk
    std::optional<quint32> firstStep;
    bool framesAreIcons = true;

    // Walks the chunks in [from, to); descends into LIST "fram" (one level).
    auto walk = [&](auto &&self, qint64 from, qint64 to, bool inFrames) -> void {
        qint64 o = from;
        // Each chunk is an 8-byte tag and size, then its body, padded to an even length. A
        // declared size running past its container ends the walk, keeping what was found so far.
        while (o + 8 <= to) {
            const qint64 size = b.u32(o + 4);
            const qint64 body = o + 8;
            if (size > to - body)
                break; // a chunk running past its container: stop here
            if (inFrames && tagIs(b, o, "icon")) {
                // Frames past kMaxAniFrames are not stored, but the walk goes on, so a later seq
                // or anih chunk is still seen.
                if (frames.size() < kMaxAniFrames)
                    frames.append({body, size});
            } else if (!inFrames && tagIs(b, o, "LIST") && size >= 4 && tagIs(b, body, "fram")) {
                // Only a LIST whose body starts with fram is descended into, and inside it only
                // icon chunks are collected, so the recursion goes just one level deep.
                self(self, body + 4, body + size, true);
            } else if (!inFrames && tagIs(b, o, "seq ") && size >= 4 && !firstStep) {
                // Only the first seq chunk is used, and only its first step.
                firstStep = b.u32(body);
            } else if (!inFrames && tagIs(b, o, "anih") && size >= 36) {
                // Bit 0 of the flags at body offset 32 marks the frames as icon or cursor data;
                // without it the file is refused below.
                framesAreIcons = (b.u32(body + 32) & 1) != 0; // AF_ICON
            }
            o = body + size + (size & 1);
        }
    };
    walk(walk, 12, riffEnd, false);

    if (!framesAreIcons || frames.isEmpty())
        return IconError::BadAnimation;
    // A first step naming a frame that does not exist falls back to frame 0. With frames at
    // offsets 100 and 300 and a seq starting with 1, the frame at 300 is used.
    const qint64 index = firstStep && *firstStep < quint32(frames.size()) ? qint64(*firstStep) : 0;
    frameAt = frames[index].first;
    frameSize = frames[index].second;
    return IconError::None;
}

Bytes viewOf(const IconSource &s)
{
    // The view covers only the .ico or .cur data: the whole buffer for plain files, or the chosen
    // frame's body for an .ani. Directory offsets are therefore relative to the frame.
    return Bytes(reinterpret_cast<const uchar *>(s.data.constData()) + s.start, s.length);
}

IconSource parseSource(const QByteArray &data, bool allowAnimated)
{
    IconSource s;
    s.data = data;
    s.length = data.size();
    // Data passed in memory gets the same size cap that reading from a file enforces.
    if (data.size() > kMaxIconFileBytes) {
        s.error = IconError::TooLarge;
        return s;
    }
    if (allowAnimated && data.startsWith("RIFF")) {
        s.animated = true;
        const Bytes whole(reinterpret_cast<const uchar *>(data.constData()), data.size());
        qint64 at = 0, size = 0;
        s.error = findAnimatedFrame(whole, at, size);
        if (!s.ok())
            return s;
        s.start = at;
        s.length = size;
    }
    const Bytes b = viewOf(s);
    if (!b.has(0, 6)) {
        s.error = IconError::Truncated;
        return s;
    }
    const int reserved = b.u16(0), type = b.u16(2);
    if (reserved != 0 || (type != 1 && type != 2)) {
        s.error = IconError::NotIconFile;
        return s;
    }
    s.type = IconFileType(type);
    s.count = b.u16(4);
    // directoryBytes records how much of the directory exists even when it is cut short. It is set
    // before the check that then refuses a short directory, leaving entries empty.
    s.directoryBytes = std::min<qint64>(b.size() - 6, qint64(s.count) * 16);
    if (!b.has(6, qint64(s.count) * 16)) {
        s.error = IconError::Truncated;
        return s;
    }
    s.entries.reserve(s.count);
    for (int i = 0; i < s.count; ++i) {
        const qint64 o = 6 + 16 * qint64(i);
        IconDirEntry e;
        // An entry's width and height of 0 mean 256 and are kept as stored. The sizes used here
        // come from each image's own header.
        e.width = b.at(o)[0];
        e.height = b.at(o)[1];
        e.colourCount = b.at(o)[2];
        // For cursors these two fields hold the hot spot, which decodeIconEntry copies; for icons
        // they hold planes and bit count.
        e.planesOrHotX = b.u16(o + 4);
        e.bitCountOrHotY = b.u16(o + 6);
        e.bytes = b.u32(o + 8);
        e.offset = b.u32(o + 12);
        s.entries.append(e);
    }
    return s;
}

// Both the inspection and the decoding start here, so that what is listed
// is exactly what decodes.
IconEntryInfo inspect(const IconSource &s, int index, BitmapLayout &layout)
{
    IconEntryInfo info;
    // A bad index on a good source is reported as Truncated; a failed source passes its own error
    // on.
    if (!s.ok() || index < 0 || index >= s.entries.size()) {
        info.error = s.ok() ? IconError::Truncated : s.error;
        return info;
    }
    const Bytes b = viewOf(s);
    const qint64 offset = s.entries[index].offset;
    // Eight bytes are needed to tell PNG from bitmap. An offset past the end reports zero bytes
    // present.
    if (!b.has(offset, 8)) {
        info.error = IconError::Truncated;
        info.shortBytes = std::max<qint64>(0, b.size() - offset);
        return info;
    }
    // The directory's byte count is often wrong in real files; the image may
    // use whatever the file holds from its offset on.
    const qint64 available = b.size() - offset;
    if (std::memcmp(b.at(offset), kPngSignature, 8) == 0) {
        info.png = true;
        info.bitCount = 32;
        info.error = checkPng(b, offset, available, info.width, info.height, info.shortBytes);
        // True for PNG because decodePng always derives a mask from alpha.
        info.hasMask = true; // made from the alpha channel
        return info;
    }
    info.error = checkBitmap(b, offset, available, layout, info.shortBytes);
    info.width = layout.width;
    info.height = layout.height;
    info.bitCount = layout.bitCount;
    info.paletteSize = layout.paletteSize;
    info.hasMask = layout.hasMask;
    // A bitmap without mask rows still passes. shortBytes then gives the mask bytes the data
    // holds, and decodeBitmap decides whether alpha can stand in.
    if (info.ok() && !layout.hasMask)
        info.shortBytes = std::max<qint64>(0, layout.end - layout.maskAt);
    return info;
}

IconFile decodeAll(const IconSource &s)
{
    IconFile f;
    f.type = s.type;
    f.animated = s.animated;
    f.entries = s.entries;
    f.error = s.error;
    if (!s.ok())
        return f;
    // The budget adds each entry's inspected size before decoding it. With 1024 by 1024 entries,
    // four fit exactly because the test is greater-than; the fifth stops with TooLarge and
    // failedIndex 4.
    qint64 pixels = 0;
    for (int i = 0; i < s.entries.size(); ++i) {
        IconImage img;
        BitmapLayout layout;
        const IconEntryInfo info = inspect(s, i, layout);
        IconError err = info.error;
        if (err == IconError::None) {
            pixels += qint64(info.width) * info.height;
            err = pixels > kMaxIconTotalPixels ? IconError::TooLarge : decodeIconEntry(s, i, img);
        }
        // Decoding stops at the first failure, so images holds entries 0 to failedIndex - 1.
        if (err != IconError::None) {
            f.error = err;
            f.failedIndex = i;
            break;
        }
        f.images.append(img);
    }
    return f;
}

IconError fromFileError(FileBytesError e)
{
    switch (e) {
    case FileBytesError::None: return IconError::None;
    case FileBytesError::CannotOpen: return IconError::CannotOpen;
    case FileBytesError::NotRegularFile: return IconError::NotRegularFile;
    case FileBytesError::TooLarge: return IconError::TooLarge;
    }
    // Reached only for a value outside the enumeration.
    return IconError::CannotOpen;
}

} // namespace

IconSource readIconSource(const QByteArray &data)
{
    return parseSource(data, true);
}

IconSource readIconSourceFile(const QString &path)
{
    // The cap is passed to the reader, so a file over kMaxIconFileBytes fails with TooLarge and no
    // IconSource data.
    FileBytes file = readFileBytes(path, kMaxIconFileBytes);
    if (!file.ok()) {
        IconSource s;
        s.error = fromFileError(file.error);
        return s;
    }
    return readIconSource(file.data);
}

IconEntryInfo inspectIconEntry(const IconSource &source, int index)
{
    BitmapLayout layout;
    return inspect(source, index, layout);
}

IconError decodeIconEntry(const IconSource &source, int index, IconImage &out)
{
    BitmapLayout layout;
    // inspect is run again so that decoding uses a layout computed for this same source and index.
    const IconEntryInfo info = inspect(source, index, layout);
    if (!info.ok())
        return info.error;
    const Bytes b = viewOf(source);
    const qint64 offset = source.entries[index].offset;
    IconImage img;
    // The PNG decoder receives the same span, from the offset to the end of the view, that
    // checkPng inspected.
    const IconError err = info.png ? decodePng(b, offset, b.size() - offset, info.width, info.height, img)
                                   : decodeBitmap(b, layout, img);
    if (err != IconError::None)
        return err;
    // Only cursor data gets a hot spot. For an .ani, the frame's own header type decides.
    if (source.type == IconFileType::Cursor)
        img.hotSpot = QPoint(source.entries[index].planesOrHotX, source.entries[index].bitCountOrHotY);
    out = img;
    return IconError::None;
}

IconFile readIconData(const QByteArray &data)
{
    return decodeAll(parseSource(data, false));
}

IconFile readAnimatedCursorData(const QByteArray &data)
{
    IconFile f;
    // Non-RIFF data is judged without parsing: 12 bytes or more is NotIconFile, fewer is
    // Truncated, the same split findAnimatedFrame makes.
    if (!data.startsWith("RIFF")) {
        f.animated = true;
        f.error = data.size() >= 12 ? IconError::NotIconFile : IconError::Truncated;
        return f;
    }
    f = decodeAll(parseSource(data, true));
    // Set again because decodeAll copies animated from the source, which stays false when
    // parseSource refuses the data for size.
    f.animated = true;
    return f;
}

IconFile readIconFileData(const QByteArray &data)
{
    return decodeAll(parseSource(data, true));
}

IconFile readIconFile(const QString &path)
{
    return decodeAll(readIconSourceFile(path));
}

std::optional<IconImage> loadCursorFile(const QString &path, int size)
{
    return chooseCursorImage(readIconSourceFile(path), size);
}

std::optional<IconImage> chooseCursorImage(const IconSource &s, int size)
{
    // Plain icon files are refused, but an animated source is accepted whatever its frame's type.
    if (!s.ok() || (s.type != IconFileType::Cursor && !s.animated))
        return std::nullopt;
    // Chosen from the headers: the one image used is the only one decoded.
    int best = -1;
    IconEntryInfo bestInfo;
    for (int i = 0; i < s.entries.size(); ++i) {
        const IconEntryInfo info = inspectIconEntry(s, i);
        if (!info.ok())
            continue;
        if (best < 0) {
            best = i;
            bestInfo = info;
            continue;
        }
        // Entries are ranked by how far their width is from the requested size, then by bit count;
        // on a full tie the earlier entry stays. For size 32, widths 24 and 48 are both 16 away,
        // so the one with more bits wins.
        const int d = std::abs(info.width - size), bd = std::abs(bestInfo.width - size);
        if (d < bd || (d == bd && info.bitCount > bestInfo.bitCount)) {
            best = i;
            bestInfo = info;
        }
    }
    if (best < 0)
        return std::nullopt;
    IconImage img;
    // Only the chosen entry is decoded. If its pixels fail despite a good header, no other entry
    // is tried.
    if (decodeIconEntry(s, best, img) != IconError::None)
        return std::nullopt;
    return img;
}

} // namespace orvex
