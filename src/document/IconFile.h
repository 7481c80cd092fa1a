#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>
#include <optional>

// Reader for icon (.ico), cursor (.cur) and animated cursor (.ani) files.
// Every offset and size read from a file is checked against the data before
// use; a damaged or truncated file yields an error, never a read outside the
// buffer.  The files come from anywhere, so time and memory are bounded too:
// the file is read only when it is a regular file no larger than
// kMaxIconFileBytes, a directory is listed from its headers alone, and
// pixels are decoded only for the entry that is used (or, when every entry
// is decoded, up to kMaxIconTotalPixels in all).

namespace orvex {

enum class IconError {
    None,
    CannotOpen,             // the file could not be read
    NotIconFile,            // reserved field not 0, or type not 1 (icon) / 2 (cursor), or not a RIFF ACON
    Truncated,              // the data ends before a directory, header, palette or bits that it announces
    BadBitmapHeader,        // header size below 40, width or height not positive
    UnsupportedBitCount,    // bit counts other than 1, 2, 4, 8, 24, 32 (9 to 16 in particular)
    UnsupportedCompression, // a bitmap image with compression other than 0
    BadPng,                 // a PNG image that does not decode
    TooLarge,               // larger than kMaxIconSide or the file larger than kMaxIconFileBytes
    BadAnimation,           // an .ani without a usable first frame
    NotRegularFile,         // a FIFO, device or directory given as the file
};

constexpr int kMaxIconSide = 1024;
constexpr qint64 kMaxIconFileBytes = 16 * 1024 * 1024;
// What readIconData decodes in all: four images of the largest size.  A
// directory may point all its entries at one large image.
constexpr qint64 kMaxIconTotalPixels = 4LL * kMaxIconSide * kMaxIconSide;

// A short English description of an error (for messages and tests).
QString iconErrorText(IconError e);

// One 16-byte directory entry as stored.
struct IconDirEntry {
    int width = 0;  // 0 means 256
    int height = 0; // 0 means 256
    int colourCount = 0;
    int planesOrHotX = 0;
    int bitCountOrHotY = 0;
    quint32 bytes = 0;
    quint32 offset = 0;
};

// One decoded image.
struct IconImage {
    // The colour bits, Format_ARGB32_Premultiplied.  Images without an alpha
    // channel are opaque here; their transparency is the mask.
    QImage colour;
    // The AND mask, Format_Mono, bit 1 = transparent: the drawing keeps
    // (or, with colour bits set, inverts) what is underneath.
    QImage mask;
    // For images with alpha, whose `colour` is premultiplied: the colour
    // bits as stored (Format_ARGB32, not premultiplied), for drawing by the
    // mask alone.  Null otherwise (`colour` holds them unchanged).
    QImage stored;
    bool hasAlpha = false; // a 32-bit image with alpha, or a PNG image
    bool png = false;
    int bitCount = 0;    // bits per pixel as stored (PNG: 32)
    int paletteSize = 0; // palette entries read (0 without palette)
    QPoint hotSpot;      // cursors: from the directory entry

    int width() const { return colour.width(); }
    int height() const { return colour.height(); }
};

enum class IconFileType { Icon = 1, Cursor = 2 };

struct IconFile {
    IconFileType type = IconFileType::Icon;
    bool animated = false;         // read from the first frame of an .ani
    QVector<IconDirEntry> entries; // the whole directory
    QVector<IconImage> images;     // decoded in directory order, up to the first failure or the pixel budget
    IconError error = IconError::None;
    int failedIndex = -1; // the directory entry that failed, if any

    bool ok() const { return error == IconError::None; }
};

// An icon or cursor file's header and directory, read without decoding any
// image.  For an .ani, those of the frame shown first.
struct IconSource {
    QByteArray data;   // the whole file
    qint64 start = 0;  // where the .ico / .cur data starts in `data` (an .ani frame)
    qint64 length = 0; // and its length
    IconFileType type = IconFileType::Icon;
    bool animated = false;
    int count = 0;                 // the image count of the header
    QVector<IconDirEntry> entries; // the directory (empty when it is cut short)
    IconError error = IconError::None;
    qint64 directoryBytes = 0; // how much of the directory the data holds

    bool ok() const { return error == IconError::None; }
};

IconSource readIconSource(const QByteArray &data);
// The file read as a regular file of at most kMaxIconFileBytes.
IconSource readIconSourceFile(const QString &path);

// What an entry's own header says, checked as far as it can be without
// decoding pixels: sizes, bit count, compression, and that the palette and
// colour bits lie inside the data.  PNG images are checked by their IHDR.
struct IconEntryInfo {
    IconError error = IconError::None;
    int width = 0; // from the image's header (bitmap: half its height)
    int height = 0;
    int bitCount = 0;    // as stored; PNG images count as 32
    int paletteSize = 0; // entries the palette holds
    bool png = false;
    bool hasMask = false;   // the mask rows lie inside the data too
    qint64 shortBytes = -1; // Truncated, or no mask: bytes there were of the part cut short

    bool ok() const { return error == IconError::None; }
};

IconEntryInfo inspectIconEntry(const IconSource &source, int index);
// Decodes one entry; the cursor's hot spot comes from the directory.
IconError decodeIconEntry(const IconSource &source, int index, IconImage &out);

// .ico / .cur data.  The images are read at the offsets the directory
// gives; reading stops at the first image that fails, keeping the ones
// before it, and with TooLarge once kMaxIconTotalPixels are decoded.
IconFile readIconData(const QByteArray &data);

// .ani data (RIFF "ACON"): the first frame shown (the first step of the
// "seq " chunk when there is one, else the first "icon" frame), read like
// an .ico / .cur file.
IconFile readAnimatedCursorData(const QByteArray &data);

// Either of the above, told apart by the content ("RIFF" starts an .ani).
IconFile readIconFileData(const QByteArray &data);
// A regular file of at most kMaxIconFileBytes; anything else fails with
// NotRegularFile, TooLarge or CannotOpen before a byte is decoded.
IconFile readIconFile(const QString &path);

// The image a cursor file offers for a cursor of `size` x `size` pixels:
// the closest size, then the most bits per pixel, chosen from the entries'
// headers; only that image is decoded.  Nothing when the file does not read
// or holds no usable image.
std::optional<IconImage> loadCursorFile(const QString &path, int size = 32);
// The same choice among the entries of data already read; nothing for an
// icon file (not a cursor).
std::optional<IconImage> chooseCursorImage(const IconSource &source, int size = 32);

// The picture with its transparency as premultiplied ARGB: masked pixels
// transparent.
QImage iconToArgb(const IconImage &icon);

// Draws the image with its top-left corner at `topLeft` onto a 32-bit
// `target` as the system draws icons and cursors: images with alpha are
// blended (premultiplied "over", exact rounding); other images are combined
// with AND (mask) and XOR (colour bits), so mask 0 gives the colour, mask 1
// keeps the target where the colour bits are 0 and inverts it where they are
// white.  The target's fourth byte is kept; parts outside it are cut off.
void drawIcon(QImage &target, const IconImage &icon, QPoint topLeft);

// An image made from a premultiplied ARGB picture (as the X server reports
// the pointer's picture).
IconImage iconFromArgb(const QImage &argb, QPoint hotSpot = QPoint());

// The image mirrored left to right and/or top to bottom (mask included).
IconImage mirroredIcon(const IconImage &icon, bool horizontal, bool vertical);

// The colour bits as stored, alpha ignored, with every pixel opaque
// (Format_RGB32): what drawing by the mask alone puts where the mask is 0.
QImage iconColourBits(const IconImage &icon);

// The picture of an icon to place on a capture (Format_ARGB32): the colour
// bits where the mask is 0, and the background colour 0xFEFEFE, fully
// transparent, where it is 1.  Alpha is not used: the mask decides.
QImage iconPicture(const IconImage &icon);

// Draws the icon onto a 32-bit `target` by its mask alone, as a picture is
// committed: mask 1 keeps the target, mask 0 takes the colour bits.  `flip`:
// 0 as it is, at `topLeft`; 1 mirrored left to right, one pixel to the
// right; 2 mirrored top to bottom, one pixel lower; 3 both.  The target's
// fourth byte is kept; parts outside it are cut off.
void drawIconMasked(QImage &target, const IconImage &icon, QPoint topLeft, int flip = 0);

} // namespace orvex
