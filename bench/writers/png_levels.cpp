// PNG at every level 0..9, ours against libpng + zlib at the same level on the
// same picture (libpng's own filter choice, one thread: what most programs
// write). Prints the median wall time, the CPU time of the process during
// the encode, the size and the speed ratio.
//
//   png_levels PICTURE [RUNS]

#include "output/PngWriter.h"

#include <QImage>
#include <QString>

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace orvex;

namespace {

// Median wall and CPU milliseconds of one encoder, and the size of its output in bytes.
struct Timing {
    double wallMs = 0, cpuMs = 0;
    std::size_t bytes = 0;
};

double cpuNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and CPU times are sorted apart, so the two medians may come from different runs. bytes is
// taken from the last run.
Timing measure(int runs, const std::function<std::size_t()> &work)
{
    std::vector<double> wall, cpu;
    std::size_t bytes = 0;
    for (int i = 0; i < runs; ++i) {
        const double c0 = cpuNowMs();
        const auto w0 = std::chrono::steady_clock::now();
        bytes = work();
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
        cpu.push_back(cpuNowMs() - c0);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2], bytes};
}

// libpng's write callback: png_get_io_ptr returns the vector that was passed to png_set_write_fn,
// and each chunk is appended to it.
void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto *out = static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// What a program built on libpng writes: RGB, tRNS, zlib at `level`.
std::size_t libpngEncode(const QImage &rgb, int level)
{
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On an error libpng jumps back here. The structs are freed and the encode reports 0 bytes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    // 8-bit RGB matches the RGB888 lines, which hold 3 bytes per pixel in R, G, B order, so each
    // scan line is handed over as it is.
    png_set_IHDR(png, info, png_uint_32(rgb.width()), png_uint_32(rgb.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The tRNS chunk names pure white (255, 255, 255) as the transparent colour, as the comment
    // above the function describes.
    png_color_16 trns{};
    trns.red = trns.green = trns.blue = 255;
    png_set_tRNS(png, info, nullptr, 0, &trns);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    for (int y = 0; y < rgb.height(); ++y)
        png_write_row(png, rgb.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE [RUNS]\n", argv[0]);
        return 2;
    }
    // The RGB32 picture goes to our encoder, and the RGB888 copy made from it goes to libpng, so
    // both encode the same pixels.
    const QImage source = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (source.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    std::printf("%dx%d, %d runs each; ms are medians, cpu = process CPU during the encode\n", source.width(),
                source.height(), runs);
    std::printf("%5s | %9s %9s %10s | %9s %9s %10s | %7s %7s\n", "level", "zlib ms", "zlib cpu", "zlib bytes",
                "ours ms", "ours cpu", "ours bytes", "speed", "size");
    // speed is libpng's wall time over ours, so 2.00x means ours took half the time. size is our
    // bytes over libpng's, so 900000 against 1000000 prints 0.900.
    for (int level = 0; level <= 9; ++level) {
        const Timing peer = measure(runs, [&] { return libpngEncode(rgb, level); });
        PngOptions options;
        options.compression = level;
        const Timing ours = measure(runs, [&] { return std::size_t(encodePng(source, options).size()); });
        std::printf("%5d | %9.1f %9.1f %10zu | %9.1f %9.1f %10zu | %6.2fx %6.3f\n", level, peer.wallMs, peer.cpuMs,
                    peer.bytes, ours.wallMs, ours.cpuMs, ours.bytes, peer.wallMs / ours.wallMs,
                    double(ours.bytes) / double(peer.bytes));
    }
    return 0;
}
