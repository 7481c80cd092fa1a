/*
 * Decodes PNG, GIF and JPEG data held in a QByteArray with libpng, giflib and libjpeg, and fills
 * plain result structs with pixels and the format fields the writer tests check. Each library
 * reads through a small cursor struct or a memory source. libpng and libjpeg failures jump back to
 * a setjmp in the decoding function, which frees the library state and returns an empty optional.
 * referenceJpeg encodes with libjpeg to give a baseline for comparison, and psnr scores how close
 * two images are.
 */
#include "Decoders.h"

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace testdecode {

namespace {

// Cursor for libpng's read callback; data points to the caller's array, which must outlive the
// decode.
struct PngReadState {
    const QByteArray *data;
    std::size_t pos = 0;
};

void pngRead(png_structp png, png_bytep out, png_size_t n)
{
    auto *s = static_cast<PngReadState *>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in decodePng, so a truncated file gives
    // nullopt rather than a short read.
    if (s->pos + n > std::size_t(s->data->size()))
        png_error(png, "read past end");
    std::memcpy(out, s->data->constData() + s->pos, n);
    s->pos += n;
}

} // namespace

std::optional<PngResult> decodePng(const QByteArray &data)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngReadState state{&data};
    PngResult result;
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> buffer;
    // A png_error raised by any later libpng call lands here with a nonzero value; the structs are
    // freed and nullopt is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &state, pngRead);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    result.colourType = png_get_color_type(png, info);
    result.bitDepth = png_get_bit_depth(png, info);
    result.interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    png_color_16p trns = nullptr;
    // The tRNS colour is read before any transform is set, so it is the value stored in the file.
    if (png_get_tRNS(png, info, nullptr, nullptr, &trns) && trns) {
        result.hasTrns = true;
        result.trnsRed = trns->red;
        result.trnsGreen = trns->green;
        result.trnsBlue = trns->blue;
    }
    // With Adam7 this makes png_read_image return fully deinterlaced rows; png_read_update_info
    // must follow so that rowbytes reflects the transforms.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // The whole image sits in one contiguous buffer, and rows holds a pointer to the start of each
    // row in it.
    buffer.resize(rowBytes * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = buffer.data() + rowBytes * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    result.image = QImage(int(w), int(h), QImage::Format_RGB32);
    for (png_uint_32 y = 0; y < h; ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(result.image.scanLine(int(y)));
        for (png_uint_32 x = 0; x < w; ++x)
            out[x] = qRgb(rows[y][3 * x], rows[y][3 * x + 1], rows[y][3 * x + 2]);
    }
    return result;
}

namespace {

struct GifReadState {
    const QByteArray *data;
    int pos = 0;
};

int gifRead(GifFileType *gif, GifByteType *out, int n)
{
    auto *s = static_cast<GifReadState *>(gif->UserData);
    // Clamps the request to the bytes that remain and returns the smaller count, so giflib sees
    // the short read at the end of the data.
    n = std::min(n, int(s->data->size()) - s->pos);
    std::memcpy(out, s->data->constData() + s->pos, std::size_t(n));
    s->pos += n;
    return n;
}

} // namespace

std::optional<GifResult> decodeGif(const QByteArray &data)
{
    GifReadState state{&data};
    int error = 0;
    GifFileType *gif = DGifOpen(&state, gifRead, &error);
    if (!gif)
        return std::nullopt;
    // DGifSlurp reads every frame; only the first is examined, but the frame count is kept.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        DGifCloseFile(gif, &error);
        return std::nullopt;
    }
    GifResult r;
    r.imageCount = gif->ImageCount;
    const SavedImage &img = gif->SavedImages[0];
    r.width = img.ImageDesc.Width;
    r.height = img.ImageDesc.Height;
    // RasterBits holds width × height palette indices for frame 0, stored row by row.
    r.indices.assign(img.RasterBits, img.RasterBits + std::size_t(r.width) * std::size_t(r.height));
    // A frame's local colour map takes precedence over the global one.
    const ColorMapObject *map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    if (map) {
        r.colourMapSize = map->ColorCount;
        r.sortFlag = map->SortFlag;
        for (int i = 0; i < map->ColorCount; ++i)
            r.colourMap.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    }
    GraphicsControlBlock gcb;
    // Without a Graphics Control Extension on frame 0, transparentIndex keeps its default of -1.
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK)
        r.transparentIndex = gcb.TransparentColor;
    DGifCloseFile(gif, &error);
    return r;
}

namespace {

// pub must be the first member so that cinfo->err can be cast back to JpegErrors.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr cinfo)
{
    // Replaces libjpeg's default error_exit, which exits the process, with a jump back to the
    // caller's setjmp.
    std::longjmp(reinterpret_cast<JpegErrors *>(cinfo->err)->jump, 1);
}

void jpegQuiet(j_common_ptr cinfo, int level)
{
    // A negative level is a warning; it is counted so decodeJpeg can report it, and nothing is
    // printed, while trace messages are dropped.
    if (level < 0) // a warning; libjpeg counts it
        ++cinfo->err->num_warnings;
}

} // namespace

std::optional<JpegResult> decodeJpeg(const QByteArray &data)
{
    jpeg_decompress_struct cinfo{};
    JpegErrors err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegFail;
    err.pub.emit_message = jpegQuiet;
    JpegResult r;
    // Any fatal libjpeg error from here on returns here, where the decompressor is destroyed.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from the array without copying it, so data must stay alive until the
    // decode ends.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()), (unsigned long)data.size());
    jpeg_read_header(&cinfo, TRUE);
    // JCS_EXT_BGRX writes four bytes per pixel in B, G, R, X order, the same in-memory layout as
    // RGB32 on little-endian machines, so scanlines go straight into the QImage.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    // These fields are read after jpeg_start_decompress.
    r.restartInterval = cinfo.restart_interval;
    r.progressive = cinfo.progressive_mode;
    r.image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    // Each call decodes one scanline directly into the image's own row.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = r.image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    // Taken before destroy, which frees the error state's owner struct.
    r.warnings = int(err.pub.num_warnings);
    jpeg_destroy_decompress(&cinfo);
    return r;
}

QByteArray referenceJpeg(const QImage &image, int quality, bool fullColour, bool restartEveryRow)
{
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct cinfo{};
    JpegErrors err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegFail;
    // jpeg_mem_dest allocates and grows this buffer; std::free releases it on both the error path
    // and the success path.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(src.width());
    cinfo.image_height = JDIMENSION(src.height());
    // Four components in BGRX order tell libjpeg to skip the fourth byte of each pixel.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    // jpeg_set_defaults derives the JPEG colour space and components from in_color_space, so it
    // must come after that is set. TRUE in jpeg_set_quality keeps quantisation values within
    // baseline limits.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Setting sampling factor 1 on every component gives 4:4:4; the defaults sample luminance at
    // 2×2, which gives 4:2:0.
    if (fullColour)
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    if (restartEveryRow)
        cinfo.restart_in_rows = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's API takes non-const rows, but it only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(src.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied out before libjpeg's buffer is freed.
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i) {
            const int dr = qRed(p[i]) - qRed(q[i]), dg = qGreen(p[i]) - qGreen(q[i]), db = qBlue(p[i]) - qBlue(q[i]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    // The mean is taken over three channels per pixel using a's size, so b must be at least as
    // large. If every channel differs by 1, mse is 1 and the result is 10·log10(65025) ≈ 48.1 dB.
    const double mse = sum / (3.0 * x.width() * x.height());
    // Identical images would give infinity, so they are capped at 99 dB instead.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace testdecode
