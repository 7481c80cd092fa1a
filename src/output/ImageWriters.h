#pragma once

#include "base/Settings.h"
#include "output/OutputOptions.h"
#include "output/SaveNaming.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace orvex {

// Everything the four writers read, gathered from the settings record, the
// run-time writer options and the screen.
struct WriteOptions {
    int jpegQuality = 100;                 // JpegQuality
    int pngCompression = 9;                // PngCompression
    bool pngInterlace = false;             // PngInterlace
    Colour pngTransparentColor = 0xFFFFFF; // PngTransparentColor
    OutputOptions output;
    int screenBitsPerPixel = 32; // what the BMP device format writes

    static WriteOptions from(const Settings &settings, const OutputOptions &output, int screenBitsPerPixel);

    // ScreenBytesPerPixel: 3 at 24 bits per pixel, 4 at 32, else 0.
    int screenBytesPerPixel() const;
};

// The file's bytes for the format, without touching any file. Throws
// EncodeError.
QByteArray encodeImage(ImageFormat format, const QImage &image, const WriteOptions &options);

// JPEG, GIF and PNG writers first turn the caller's picture into the screen's
// own layout: 24 bits per pixel on a 24-bit screen, 32 bits otherwise.
void prepareForWriting(QImage &image, int screenBytesPerPixel);

// The writers: encode, then replace the file only once the new one is
// complete (see replaceFileContents). A failure raises ImageWriteError with
// the file name and the reason; the old file, if any, is left as it was.
// WriteBmpFile leaves the picture alone; the others convert it in place as
// prepareForWriting says.
void WriteBmpFile(const QString &fileName, const QImage &image, const WriteOptions &options);
void WriteJpegFile(const QString &fileName, QImage &image, const WriteOptions &options);
void WriteGifFile(const QString &fileName, QImage &image, const WriteOptions &options);
void WritePngFile(const QString &fileName, QImage &image, const WriteOptions &options);

// The writer of the given format.
void writeImage(ImageFormat format, QImage &image, const QString &fileName, const WriteOptions &options);

} // namespace orvex
