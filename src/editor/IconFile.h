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
// buffer.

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
};

constexpr int kMaxIconSide = 1024;
constexpr qint64 kMaxIconFileBytes = 16 * 1024 * 1024;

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
    QVector<IconImage> images;     // decoded in directory order, up to the first failure
    IconError error = IconError::None;
    int failedIndex = -1; // the directory entry that failed, if any

    bool ok() const { return error == IconError::None; }
};

// .ico / .cur data.  The images are read at the offsets the directory
// gives; reading stops at the first image that fails, keeping the ones
// before it.
IconFile readIconData(const QByteArray &data);

// .ani data (RIFF "ACON"): the first frame shown (the first step of the
// "seq " chunk when there is one, else the first "icon" frame), read like
// an .ico / .cur file.
IconFile readAnimatedCursorData(const QByteArray &data);

// Either of the above, told apart by the content ("RIFF" starts an .ani).
IconFile readIconFileData(const QByteArray &data);
IconFile readIconFile(const QString &path);

// The image a cursor file offers for a cursor of `size` x `size` pixels:
// the closest size, then the most bits per pixel.  Nothing when the file
// does not read or holds no image.
std::optional<IconImage> loadCursorFile(const QString &path, int size = 32);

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

} // namespace orvex
