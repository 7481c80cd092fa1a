// Times the image writers in process on one picture and prints, per writer,
// the median time of several runs and the file size; for GIF and JPEG also
// the PSNR against the picture.
//
//   writers_bench PICTURE OUTDIR [RUNS]      time our writers
//   writers_bench --psnr PICTURE OTHER       print PSNR of OTHER against PICTURE

#include "output/ImageWriters.h"
#include "output/JpegCodec.h"
#include "base/WriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace orvex;

namespace {

// Compares only red, green and blue, so alpha never counts. Pictures of different sizes give -1
// and identical ones give infinity. For example, an MSE of 1 gives 10·log10(65025) ≈ 48.13 dB.
double psnr(const QImage &a, const QImage &b)
{
    // Both pictures become RGB32, so each scan line can be read as QRgb words whatever format they
    // were loaded in.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return -1;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i) {
            const int dr = qRed(p[i]) - qRed(q[i]), dg = qGreen(p[i]) - qGreen(q[i]), db = qBlue(p[i]) - qBlue(q[i]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    // The mean is taken over three channels per pixel. For example, a 2×1 picture with one channel
    // off by 3 gives a sum of 9 and an MSE of 9/6 = 1.5.
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Data that starts with the JPEG start-of-image marker goes to the project's own decoder, and
// everything else goes to Qt's readers. A file that cannot be opened gives a null QImage.
QImage load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    if (data.startsWith("\xFF\xD8"))
        return decodeJpeg(data);
    return QImage::fromData(data);
}

// CPU time of the whole process in milliseconds, summed over all its threads, so a multi-threaded
// encode can be set against its wall time.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Measures wall time with steady_clock and returns the sorted middle value. With an even count it
// takes the upper middle: 4 runs give index 2.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // The --psnr form is recognised only with exactly three arguments after the program name; with
    // any other count "--psnr" is read as PICTURE.
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--psnr")) {
        const QImage a = load(QString::fromLocal8Bit(argv[2])), b = load(QString::fromLocal8Bit(argv[3]));
        if (a.isNull() || b.isNull()) {
            std::fprintf(stderr, "cannot read the pictures\n");
            return 1;
        }
        std::printf("%.2f\n", psnr(a, b));
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PICTURE OUTDIR [RUNS] | --psnr PICTURE OTHER\n", argv[0]);
        return 2;
    }
    // The picture is converted once up front, so every timed run starts from the same RGB32
    // format. A failed load stays null after conversion, which the next check catches.
    const QImage source = load(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (source.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create the output folder %s\n", argv[2]);
        return 1;
    }
    // A RUNS that is not a number reads as 0 and is raised to 1, so the median always has at least
    // one sample. The default is 9.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;

    struct Case {
        const char *label;
        ImageFormat format;
        const char *file;
        std::function<void(WriteOptions &)> setup;
    };
    const std::vector<Case> cases = {
        {"ours PNG level 9", ImageFormat::Png, "ours-9.png", [](WriteOptions &o) { o.pngCompression = 9; }},
        {"ours PNG level 6", ImageFormat::Png, "ours-6.png", [](WriteOptions &o) { o.pngCompression = 6; }},
        {"ours JPEG quality 90", ImageFormat::Jpeg, "ours-90.jpg", [](WriteOptions &o) { o.jpegQuality = 90; }},
        {"ours GIF 256 Floyd-Steinberg LZW", ImageFormat::Gif, "ours-fs.gif",
         [](WriteOptions &o) {
             o.output.GifReduction = rmQuantize;
             o.output.GifReductionBits = 8;
             o.output.GifDither = dmFloydSteinberg;
             o.output.GifCompression = gcLZW;
         }},
        {"ours BMP 24 bits", ImageFormat::Bmp, "ours-24.bmp",
         [](WriteOptions &o) { o.output.BmpPixelFormat = BmpFormat::Bits24; }},
    };
    std::printf("%-36s %10s %12s %8s\n", "writer (in process)", "median ms", "bytes", "PSNR dB");
    for (const Case &c : cases) {
        // Each case starts from fresh options, so one case's settings never carry over into the
        // next.
        WriteOptions options;
        c.setup(options);
        const QString path = out + QLatin1Char('/') + QLatin1String(c.file);
        double ms = 0;
        try {
            ms = medianMs(runs, [&] {
                QImage image = source;
                writeImage(c.format, image, path, options);
            });
        } catch (const ImageWriteError &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        // Every run writes to the same path, so the size shown is that of the last run's file.
        const qint64 size = QFileInfo(path).size();
        // PSNR is shown only for the lossy writers (GIF reduced to 256 colours, and JPEG), by
        // reloading the written file. PNG and BMP show "-".
        if (c.format == ImageFormat::Gif || c.format == ImageFormat::Jpeg)
            std::printf("%-36s %10.1f %12lld %8.2f\n", c.label, ms, static_cast<long long>(size),
                        psnr(source, load(path)));
        else
            std::printf("%-36s %10.1f %12lld %8s\n", c.label, ms, static_cast<long long>(size), "-");
    }

    // The JPEG encoder alone, on one thread and on every core: what the
    // stripes give back in wall time and what they cost in CPU time.
    std::printf("\n%-36s %10s %10s %12s\n", "JPEG quality 90, encode only", "median ms", "cpu ms", "bytes");
    // The encoder is called with threads = 1 and then threads = 0; the second is the row labelled
    // "every core".
    for (int threads : {1, 0}) {
        qsizetype bytes = 0;
        std::vector<double> cpu;
        // One CPU sample is taken inside each timed run; bytes keeps the size from the last run.
        const double ms = medianMs(runs, [&] {
            const double before = cpuMs();
            bytes = encodeJpeg(source, 90, threads).size();
            cpu.push_back(cpuMs() - before);
        });
        // The CPU median is picked on its own, so the wall-time and CPU-time medians can come from
        // different runs.
        std::sort(cpu.begin(), cpu.end());
        std::printf("%-36s %10.1f %10.1f %12lld\n", threads == 1 ? "one thread" : "every core", ms, cpu[cpu.size() / 2],
                    static_cast<long long>(bytes));
    }
    return 0;
}
