#include "output/JpegCodec.h"

#include "base/WriteError.h"
#include "base/Parallel.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace orvex {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return;
// it jumps back to the call that started the work.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// The setjmp frame lives here, apart from the argument checks, so that no
// variable changed after setjmp is read after the jump. Codes the rows
// firstRow .. firstRow + rows - 1 of the picture as a JPEG file of its own.
QByteArray compress(const QImage &src, J_COLOR_SPACE space, int components, int quality, int firstRow, int rows,
                    bool restartEveryRow)
{
    jpeg_compress_struct cinfo{};
    ErrorManager jerr{};
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = onError;
    jerr.pub.emit_message = onMessage;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw EncodeError(jerr.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(src.width());
    cinfo.image_height = JDIMENSION(rows);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE); // baseline tables
    // Screenshots are full of small coloured text, which halved colour
    // resolution smears whatever the quality: at the high qualities, where
    // the user asked for fidelity, the colour keeps every pixel (4:4:4).
    if (quality >= kFullColourQuality)
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    if (restartEveryRow)
        cinfo.restart_in_rows = 1;
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPROW batch[16];
    while (cinfo.next_scanline < cinfo.image_height) {
        const int n = std::min(16, int(cinfo.image_height - cinfo.next_scanline));
        for (int i = 0; i < n; ++i)
            batch[i] = const_cast<JSAMPROW>(src.constScanLine(firstRow + int(cinfo.next_scanline) + i));
        jpeg_write_scanlines(&cinfo, batch, JDIMENSION(n));
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

int byteAt(const QByteArray &data, qsizetype i)
{
    return std::uint8_t(data[i]);
}

// Where, in a file libjpeg wrote, the frame header keeps the picture height
// and where the coded data of the one scan begins and ends (before EOI).
struct FileLayout {
    qsizetype heightAt = -1;
    qsizetype dataBegin = -1;
    qsizetype dataEnd = -1;
};

FileLayout layoutOf(const QByteArray &jpeg)
{
    FileLayout l;
    const qsizetype n = jpeg.size();
    if (n < 4 || byteAt(jpeg, n - 2) != 0xFF || byteAt(jpeg, n - 1) != 0xD9)
        throw EncodeError("The JPEG encoder wrote an unexpected file.");
    for (qsizetype pos = 2; pos + 4 <= n;) {
        if (byteAt(jpeg, pos) != 0xFF)
            break;
        const int marker = byteAt(jpeg, pos + 1);
        const qsizetype length = byteAt(jpeg, pos + 2) << 8 | byteAt(jpeg, pos + 3);
        if (marker == 0xC0 && pos + 7 <= n)
            l.heightAt = pos + 5;
        if (marker == 0xDA) {
            l.dataBegin = pos + 2 + length;
            l.dataEnd = n - 2;
            break;
        }
        pos += 2 + length;
    }
    if (l.heightAt < 0 || l.dataBegin < 0 || l.dataBegin > l.dataEnd)
        throw EncodeError("The JPEG encoder wrote an unexpected file.");
    return l;
}

// Joins stripes coded as files of their own, each with a restart marker
// after every row of blocks, into the one stream a single run over the
// whole picture writes: the first stripe's headers with the whole height,
// then each stripe's coded data, its restart markers counted on from the
// rows above it and a restart marker before it.
QByteArray joinStripes(const std::vector<QByteArray> &stripes, const std::vector<int> &firstBlockRow, int height)
{
    qsizetype total = 0;
    for (const QByteArray &s : stripes)
        total += s.size() + 2;
    QByteArray out;
    out.reserve(total);
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        const QByteArray &s = stripes[i];
        const FileLayout l = layoutOf(s);
        if (i == 0) {
            out.append(s.constData(), l.dataEnd);
            out[l.heightAt] = char(height >> 8);
            out[l.heightAt + 1] = char(height & 0xFF);
            continue;
        }
        const int shift = firstBlockRow[i];
        out.append(char(0xFF));
        out.append(char(0xD0 + ((shift - 1) & 7)));
        const qsizetype start = out.size();
        out.append(s.constData() + l.dataBegin, l.dataEnd - l.dataBegin);
        // Coded data escapes every 0xFF byte it holds with a 0x00, so a
        // 0xFF before D0..D7 is always a restart marker.
        char *d = out.data();
        for (qsizetype p = start; p + 1 < out.size(); ++p) {
            if (std::uint8_t(d[p]) != 0xFF)
                continue;
            const int m = std::uint8_t(d[p + 1]);
            if (m >= 0xD0 && m <= 0xD7)
                d[p + 1] = char(0xD0 + ((m - 0xD0 + shift) & 7));
            ++p;
        }
    }
    out.append("\xFF\xD9", 2);
    return out;
}

} // namespace

QByteArray encodeJpeg(const QImage &image, int quality, int threads)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EncodeError("The picture is empty.");
    if (image.width() > JPEG_MAX_DIMENSION || image.height() > JPEG_MAX_DIMENSION)
        throw EncodeError("The picture is too large for a JPEG file.");
    quality = std::clamp(quality, 0, 100);
    if (quality == 0)
        quality = 1;

    QImage src = image;
    J_COLOR_SPACE space = JCS_EXT_BGRX;
    int components = 4;
    if (src.format() == QImage::Format_BGR888) {
        space = JCS_EXT_BGR;
        components = 3;
    } else if (src.format() == QImage::Format_RGB888) {
        space = JCS_EXT_RGB;
        components = 3;
    } else if (src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32) {
        src = src.convertToFormat(QImage::Format_RGB32);
    }

    const int height = src.height();
    const bool restarts = qint64(src.width()) * height >= kJpegStripePixels;
    // A row of blocks is 8 picture rows high, 16 when the colour is sampled
    // at half resolution.
    const int blockHeight = quality >= kFullColourQuality ? 8 : 16;
    const int blockRows = (height + blockHeight - 1) / blockHeight;
    const int stripes = restarts ? std::min(workerThreads(threads), blockRows) : 1;
    if (stripes <= 1)
        return compress(src, space, components, quality, 0, height, restarts);

    std::vector<int> firstBlockRow(std::size_t(stripes) + 1);
    for (int i = 0; i <= stripes; ++i)
        firstBlockRow[std::size_t(i)] = int(qint64(blockRows) * i / stripes);
    std::vector<QByteArray> coded{std::size_t(stripes)};
    runParts(stripes, [&](int i) {
        const int first = firstBlockRow[std::size_t(i)] * blockHeight;
        const int end = std::min(height, firstBlockRow[std::size_t(i) + 1] * blockHeight);
        coded[std::size_t(i)] = compress(src, space, components, quality, first, end - first, true);
    });
    return joinStripes(coded, firstBlockRow, height);
}

QImage decodeJpeg(const QByteArray &data)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager jerr{};
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = onError;
    jerr.pub.emit_message = onMessage;
    QImage out;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return QImage();
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (out.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return QImage();
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

} // namespace orvex
