// What `orvex /c/s/x` has to do, without its windows, tray icon and menus:
// start Qt on the display, copy the work area, encode and write the file.
// (The capture's untouched original, its first undo snapshot and the saved
// whole picture share the copy's pixels, so they cost nothing here.)  Prints
// the time of each step in milliseconds on one line, so that run.sh can set
// them beside the whole program's time.
//
//   bench_cli_steps png|jpg OUT_FILE [PNG_LEVEL|JPEG_QUALITY]

#include "output/ImageWriters.h"
#include "base/Settings.h"
#include "platform/linux/DesktopPlatform.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace orvex;
using Clock = std::chrono::steady_clock;

int main(int argc, char **argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "png") != 0 && std::strcmp(argv[1], "jpg") != 0)) {
        std::fprintf(stderr, "usage: bench_cli_steps png|jpg OUT_FILE [LEVEL_OR_QUALITY]\n");
        return 2;
    }
    const bool png = std::strcmp(argv[1], "png") == 0;
    const int value = argc > 3 ? std::atoi(argv[3]) : png ? 9 : 90;

    auto t = Clock::now();
    auto lap = [&t] {
        const auto now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - t).count();
        t = now;
        return ms;
    };

    QApplication app(argc, argv);
    const double qt = lap();
    Platform platform = makeDesktopPlatform(QString::fromLatin1(kRegistryKeyPath));
    const QRect work = platform.screen->workArea();
    const double setup = lap();

    QImage capture = platform.screen->grab(work.isValid() ? QRect(0, 0, work.right() + 1, work.bottom() + 1)
                                                          : QRect(QPoint(0, 0), platform.screen->screenSize()));
    if (capture.isNull()) {
        std::fprintf(stderr, "the screen could not be copied\n");
        return 1;
    }
    const double grab = lap();

    WriteOptions options;
    options.pngCompression = png ? value : 9;
    options.jpegQuality = png ? 100 : value;
    options.screenBitsPerPixel = platform.screen->bitsPerPixel();
    QImage picture = capture;
    writeImage(png ? ImageFormat::Png : ImageFormat::Jpeg, picture, QString::fromLocal8Bit(argv[2]), options);
    const double write = lap();

    std::printf("qt %.2f setup %.2f grab %.2f write %.2f (%dx%d)\n", qt, setup, grab, write, capture.width(),
                capture.height());
    return 0;
}
