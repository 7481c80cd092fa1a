/*
 * Turns a picture into the bytes of a JPEG, GIF, PNG or BMP file and writes them. WriteOptions
 * gathers the settings, the writer options and the screen depth; encodeImage maps them onto each
 * encoder's own option record and calls it. The JPEG, GIF and PNG writers first convert the
 * picture in place to the screen's pixel layout, then encodeAndWrite encodes and only afterwards
 * replaces the file, so a failed encode leaves the file untouched. writeImage picks the writer by
 * format.
 */
#include "output/ImageWriters.h"

#include "output/BmpWriter.h"
#include "base/FileReplace.h"
#include "output/GifWriter.h"
#include "output/JpegCodec.h"
#include "output/PngWriter.h"
#include "base/WriteError.h"

#include <new>

namespace orvex {

WriteOptions WriteOptions::from(const Settings &settings, const OutputOptions &output, int screenBitsPerPixel)
{
    WriteOptions o;
    o.jpegQuality = settings.JpegQuality;
    o.pngCompression = settings.PngCompression;
    o.pngInterlace = settings.PngInterlace;
    o.pngTransparentColor = settings.PngTransparentColor;
    o.output = output;
    o.screenBitsPerPixel = screenBitsPerPixel;
    return o;
}

int WriteOptions::screenBytesPerPixel() const
{
    // Any other depth, such as 16 bits, gives 0.
    return screenBitsPerPixel == 24 ? 3 : screenBitsPerPixel == 32 ? 4 : 0;
}

QByteArray encodeImage(ImageFormat format, const QImage &image, const WriteOptions &options)
{
    // Bmp breaks out to the call after the switch, as does any value that matches no case, so BMP
    // is the fallback.
    switch (format) {
    case ImageFormat::Jpeg: return encodeJpeg(image, options.jpegQuality);
    case ImageFormat::Gif: {
        GifOptions gif;
        gif.reduction = options.output.GifReduction;
        gif.reductionBits = options.output.GifReductionBits;
        gif.dither = options.output.GifDither;
        gif.compression = options.output.GifCompression;
        gif.transparent = options.output.GifTransparent;
        return encodeGif(image, gif);
    }
    case ImageFormat::Png: {
        PngOptions png;
        png.compression = options.pngCompression;
        png.interlace = options.pngInterlace;
        png.transparent = options.pngTransparentColor;
        return encodePng(image, png);
    }
    case ImageFormat::Bmp: break;
    }
    return encodeBmp(image, bmpBitsPerPixel(options.output.BmpPixelFormat, options.screenBitsPerPixel));
}

void prepareForWriting(QImage &image, int screenBytesPerPixel)
{
    // Every byte count but 3, including 0 from an unknown screen depth, selects 32-bit RGB32; a
    // null image or one already in the wanted layout is left alone.
    const QImage::Format wanted = screenBytesPerPixel == 3 ? QImage::Format_BGR888 : QImage::Format_RGB32;
    if (!image.isNull() && image.format() != wanted)
        image = image.convertToFormat(wanted);
}

namespace {

void encodeAndWrite(ImageFormat format, const QString &fileName, const QImage &image, const WriteOptions &options)
{
    QByteArray data;
    // Only EncodeError and std::bad_alloc are turned into ImageWriteError with the file name; any
    // other exception passes through as it is.
    try {
        data = encodeImage(format, image, options);
    } catch (const EncodeError &e) {
        throw ImageWriteError(fileName, QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc &) {
        throw ImageWriteError(fileName, QStringLiteral("Not enough memory to encode the picture."));
    }
    // Reached only after encoding succeeded, so the file is replaced only with complete data.
    replaceFileContents(fileName, data);
}

} // namespace

// Unlike the other writers, the picture is passed on without prepareForWriting, keeping its own
// layout.
void WriteBmpFile(const QString &fileName, const QImage &image, const WriteOptions &options)
{
    encodeAndWrite(ImageFormat::Bmp, fileName, image, options);
}

void WriteJpegFile(const QString &fileName, QImage &image, const WriteOptions &options)
{
    prepareForWriting(image, options.screenBytesPerPixel());
    encodeAndWrite(ImageFormat::Jpeg, fileName, image, options);
}

void WriteGifFile(const QString &fileName, QImage &image, const WriteOptions &options)
{
    prepareForWriting(image, options.screenBytesPerPixel());
    encodeAndWrite(ImageFormat::Gif, fileName, image, options);
}

void WritePngFile(const QString &fileName, QImage &image, const WriteOptions &options)
{
    prepareForWriting(image, options.screenBytesPerPixel());
    encodeAndWrite(ImageFormat::Png, fileName, image, options);
}

void writeImage(ImageFormat format, QImage &image, const QString &fileName, const WriteOptions &options)
{
    // Like encodeImage, any format that is not JPEG, GIF or PNG ends in the BMP writer.
    switch (format) {
    case ImageFormat::Jpeg: return WriteJpegFile(fileName, image, options);
    case ImageFormat::Gif: return WriteGifFile(fileName, image, options);
    case ImageFormat::Png: return WritePngFile(fileName, image, options);
    case ImageFormat::Bmp: break;
    }
    WriteBmpFile(fileName, image, options);
}

} // namespace orvex
