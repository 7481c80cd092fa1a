/*
 * Turns a picture file's bytes into a QImage for placing on a capture. The extension picks the
 * format. JPEG goes through libjpeg directly so its warnings and scan count can be watched, BMP,
 * GIF and PNG go through Qt's readers plus the byte checks of PictureLoaderChecks, and icons go
 * through the icon reader. loadPicture reads the file under a byte bound and hands the bytes to
 * decodePicture, which runs the format's decoder and then ranks the outcome: too large first, then
 * damaged, then not of the format. Every result leaves as a PictureLoad, mostly built by failed or
 * loaded.
 */
#include "editor/PictureLoader.h"

#include "document/FileBytes.h"
#include "editor/IconList.h"
#include "editor/PictureLoaderChecks.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace orvex {

namespace {

// ------------------------------------------------------------------ JPEG

// A progressive JPEG may carry any number of scans, each of which walks
// the whole picture again; real files have about ten.
constexpr int kMaxJpegScans = 100;

// pub must stay the first member: the library hands back only the jpeg_error_mgr pointer, and the
// handlers cast it to JpegErrors to reach jump and damaged.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool damaged = false;
};

// Replaces the library's error_exit, which would otherwise end the process; it jumps back to the
// setjmp in runJpeg, which destroys the decompressor and returns false.
[[noreturn]] void jpegFail(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrors *>(cinfo->err)->jump, 1);
}

// The library goes on past data that ends early or does not decode, filling
// the rest of the picture with grey; its warnings are the only sign.
void jpegWarnings(j_common_ptr cinfo, int level)
{
    // Negative levels are warnings; only the listed warning codes mark damage, and any other
    // warning passes without a sign.
    if (level >= 0)
        return; // trace messages
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE: reinterpret_cast<JpegErrors *>(cinfo->err)->damaged = true; break;
    default: break;
    }
}

// Called by the library as it works; once the scan counter passes kMaxJpegScans the decode fails
// through jpegFail, so runJpeg returns false with neither flag set, which decodePicture reports as
// damaged when the JPEG signature is there.
void jpegProgress(j_common_ptr cinfo)
{
    const auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && d->input_scan_number > kMaxJpegScans)
        jpegFail(cinfo);
}

// Inputs and outputs of runJpeg kept outside its frame; decodePicture takes image only when
// runJpeg returns true.
struct JpegJob {
    const QByteArray *data = nullptr;
    PictureLimits limits;
    QImage image;
    bool tooLarge = false;
    bool damaged = false; // its data ends early or does not decode
};

// No C++ object with a destructor lives in this frame or the library's
// frames a failure jumps over; the results go to *job.
bool runJpeg(JpegJob *job)
{
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jpegFail;
    errors.pub.emit_message = jpegWarnings;
    progress.progress_monitor = jpegProgress;
    // Returns nonzero when jpegFail jumps here from any later library call; it is set before
    // jpeg_create_decompress so failures there land here too.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    // Coefficient buffers of a progressive picture take up to 8 bytes per
    // pixel; beyond the picture bound the library gives up rather than
    // allocate.
    cinfo.mem->max_memory_to_use = long(std::min<qint64>(LONG_MAX / 2, job->limits.maxPixels * 8 + (16 << 20)));
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(job->data->constData()),
                 static_cast<unsigned long>(job->data->size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The pixel bound is tested on the header's size, before jpeg_start_decompress or the QImage
    // allocates; the product is taken in 64 bits, so 65,535 × 65,535 does not wrap.
    if (qint64(cinfo.image_width) * cinfo.image_height > job->limits.maxPixels) {
        job->tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // CMYK and YCCK come out as four CMYK bytes converted by hand below; every other space is
    // written straight into the RGB32 rows as blue, green, red and a pad byte, the memory order of
    // Format_RGB32 on a little-endian machine.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    job->image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    // A null QImage means its allocation failed, which is reported as too large rather than
    // damaged.
    if (job->image.isNull()) {
        job->tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // One scratch row of four bytes per pixel from the image pool, freed with the decompressor;
    // only CMYK output needs it.
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                           cinfo.output_width * 4, 1)
                              : nullptr;
    // Adobe writes CMYK inverted; its marker tells.
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow[0] : job->image.scanLine(y);
        // A row not delivered counts as damage and ends the loop, so the job fails below.
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            errors.damaged = true;
            break;
        }
        if (cmyk) {
            quint32 *dst = reinterpret_cast<quint32 *>(job->image.scanLine(y));
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                const uchar *p = row + 4 * x;
                quint32 c = p[0], m = p[1], ye = p[2], k = p[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                // Each channel is the colour's inverse scaled by black's inverse: bytes (0, 255,
                // 255, 255) with the Adobe marker give red 0, green 255, blue 255, a cyan pixel,
                // with alpha forced to 255.
                dst[x] = 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (ye * k / 255);
            }
        }
    }
    // Judged before the end: a file that lacks only its end marker has
    // every pixel.
    if (errors.damaged) {
        job->damaged = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// ------------------------------------------------------- Qt's readers

QImage readWithQt(const QByteArray &data, const char *format, const PictureLimits &limits, bool &tooLarge)
{
    // Decodes with the named Qt reader only; an over-bound picture sets tooLarge, and any other
    // failure is a null image with tooLarge left false.
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false); // the extension decides, as the message says
    reader.setDecideFormatFromContent(false);
    // Also bounds a picture whose header understates its size.
    const qint64 megabytes = (limits.maxPixels * 4 + (1 << 20) - 1) >> 20;
    reader.setAllocationLimit(int(std::clamp<qint64>(megabytes, 1, INT_MAX)));
    if (!reader.canRead())
        return QImage();
    const QSize size = reader.size();
    // An invalid size means the reader could not tell it before decoding; the read then goes ahead
    // under the allocation limit, and the result is measured again below.
    if (size.isValid() && qint64(size.width()) * size.height() > limits.maxPixels) {
        tooLarge = true;
        return QImage();
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return QImage();
    if (qint64(image.width()) * image.height() > limits.maxPixels) {
        tooLarge = true;
        return QImage();
    }
    return image;
}

// The colour bits as they are, every pixel opaque: a picture placed from a
// bitmap file is copied without its alpha.
QImage opaque(const QImage &image)
{
    // Alpha formats go to non-premultiplied ARGB32, so setting the alpha byte afterwards leaves
    // the colours unscaled; the rest go straight to RGB32.
    QImage out = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        return out;
    if (out.format() == QImage::Format_ARGB32) {
        for (int y = 0; y < out.height(); ++y) {
            quint32 *row = reinterpret_cast<quint32 *>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        // Only the format tag changes: a pixel 0x00112233 has become 0xFF112233 in the loop and is
        // now read as opaque.
        out.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return out;
}

PictureLoad failed(PictureFormat format, const QString &message, bool iconMessage = false)
{
    PictureLoad r;
    r.outcome = PictureLoad::Outcome::Failed;
    r.format = format;
    r.message = message;
    r.iconMessage = iconMessage;
    return r;
}

PictureLoad loaded(PictureFormat format, QImage picture)
{
    PictureLoad r;
    r.outcome = PictureLoad::Outcome::Loaded;
    r.format = format;
    r.picture = std::move(picture);
    return r;
}

// Header errors become the loader's own messages, several images ask for a choice, and an empty
// directory or a single image that fails without a message loads nothing; a single image that
// fails with a message passes it on as the icon reader's.
PictureLoad decodeIcon(const QByteArray &data)
{
    const IconSource source = readIconSource(data);
    if (source.error == IconError::NotIconFile || source.error == IconError::BadAnimation)
        return failed(PictureFormat::Icon, picturemsg::notWindowsImage);
    if (source.error == IconError::TooLarge)
        return failed(PictureFormat::Icon, picturemsg::tooLarge);
    PictureLoad r;
    r.format = PictureFormat::Icon;
    if (source.count > 1) {
        r.outcome = PictureLoad::Outcome::ChooseIcon;
        r.iconSource = source;
        return r;
    }
    if (source.ok() && source.count == 0)
        return r; // nothing to load
    const SingleIcon single = readSingleIcon(source);
    if (!single.image)
        return single.message.isEmpty() ? r : failed(PictureFormat::Icon, single.message, true);
    r = loaded(PictureFormat::Icon, iconPicture(*single.image));
    // Kept beside the picture so a commit can draw the icon by its mask.
    r.icon = single.image;
    r.iconIndex = 0;
    return r;
}

} // namespace

QString pictureExtension(const QString &fileName)
{
    // Only the last path component is searched, so "/a.b/file" gives an empty extension while
    // "x.tar.JPG" gives ".JPG".
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

PictureFormat pictureFormatForName(const QString &fileName)
{
    // Lowered for the comparison only, so "PHOTO.JPEG" counts as a JPEG.
    const QString ext = pictureExtension(fileName).toLower();
    if (ext == QLatin1String(".bmp"))
        return PictureFormat::Bmp;
    if (ext == QLatin1String(".gif"))
        return PictureFormat::Gif;
    if (ext == QLatin1String(".png"))
        return PictureFormat::Png;
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return PictureFormat::Jpeg;
    if (ext == QLatin1String(".ico") || ext == QLatin1String(".cur"))
        return PictureFormat::Icon;
    return PictureFormat::Unknown;
}

QString pictureFailureText(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Gif: return picturemsg::notGif;
    case PictureFormat::Png: return picturemsg::notPng;
    case PictureFormat::Icon: return iconmsg::cannotOpen;
    // BMP, JPEG and Unknown share the Windows image text.
    default: return picturemsg::notWindowsImage;
    }
}

PictureMessageLook pictureMessageLook(const PictureLoad &load)
{
    if (load.iconMessage)
        return PictureMessageLook{QStringLiteral("Tessaly"), true};
    return PictureMessageLook{QStringLiteral("Error"), false};
}

PictureLoad decodePicture(const QByteArray &data, PictureFormat format, const PictureLimits &limits)
{
    if (format == PictureFormat::Unknown)
        return PictureLoad();
    // Icons are exempt here; loadPicture reads them under kMaxIconFileBytes instead.
    if (format != PictureFormat::Icon && data.size() > limits.maxFileBytes)
        return failed(format, picturemsg::tooLarge);
    bool tooLarge = false;
    // Damaged: the file starts as the format does but is cut short or does
    // not decode.  Without that start it is not of the format at all.
    bool signature = false, damaged = false;
    QImage image;
    switch (format) {
    case PictureFormat::Icon: return decodeIcon(data);
    case PictureFormat::Jpeg: {
        signature = hasJpegSignature(data);
        JpegJob job;
        job.data = &data;
        job.limits = limits;
        if (runJpeg(&job))
            image = job.image;
        tooLarge = job.tooLarge;
        damaged = job.damaged;
        break;
    }
    case PictureFormat::Bmp:
        signature = hasBmpSignature(data);
        image = readWithQt(data, "bmp", limits, tooLarge);
        // The cut-short check runs only on a picture Qt did decode, since Qt fills what is missing
        // and reports success.
        damaged = !image.isNull() && bmpCutShort(data);
        break;
    case PictureFormat::Gif:
        signature = hasGifSignature(data);
        image = readWithQt(data, "gif", limits, tooLarge);
        damaged = !image.isNull() && gifFirstImageIncomplete(data);
        break;
    case PictureFormat::Png:
        signature = hasPngSignature(data);
        image = readWithQt(data, "png", limits, tooLarge);
        break;
    case PictureFormat::Unknown: break;
    }
    // The order ranks the outcomes: a .png file holding JPEG bytes fails Qt's PNG reader without
    // the PNG signature and gets the not-a-PNG text, while a PNG cut short inside its header keeps
    // the signature and gets the damaged text.
    if (tooLarge)
        return failed(format, picturemsg::tooLarge);
    if (damaged || (image.isNull() && signature))
        return failed(format, picturemsg::damaged);
    if (image.isNull())
        return failed(format, pictureFailureText(format));
    // GIF and PNG keep their alpha for the preview and for the SourceOver commit; BMP and JPEG are
    // made opaque.
    if (format == PictureFormat::Gif || format == PictureFormat::Png)
        image = image.convertToFormat(QImage::Format_ARGB32);
    else
        image = opaque(image);
    // A null result here means the converted copy could not be allocated.
    if (image.isNull())
        return failed(format, picturemsg::tooLarge);
    return loaded(format, std::move(image));
}

PictureLoad loadPicture(const QString &path, const PictureLimits &limits)
{
    const PictureFormat format = pictureFormatForName(path);
    if (format == PictureFormat::Unknown)
        return PictureLoad();
    // Icons get their own byte bound for the read.
    const qint64 maxBytes = format == PictureFormat::Icon ? kMaxIconFileBytes : limits.maxFileBytes;
    const FileBytes file = readFileBytes(path, maxBytes);
    switch (file.error) {
    case FileBytesError::None: return decodePicture(file.data, format, limits);
    case FileBytesError::TooLarge: return failed(format, picturemsg::tooLarge);
    // Falls through to the system's reason after the switch.
    case FileBytesError::CannotOpen: break;
    case FileBytesError::NotRegularFile:
        // A FIFO or a device is never read: it could block, or never end.
        return failed(format, picturemsg::cannotOpen(QStringLiteral("Not a regular file")),
                      format == PictureFormat::Icon);
    }
    // An icon file's open failure takes the icon reader's message look.
    return failed(format, picturemsg::cannotOpen(systemErrorText(file.systemError)), format == PictureFormat::Icon);
}

} // namespace orvex
