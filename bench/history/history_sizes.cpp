// What a long undo history holds at 3840 x 2160: resident size and history
// memory after N changes of one kind, and the slowest Undo and Redo over
// every step of it. One kind per run, so that the resident size is that
// kind's alone:
//
//   history_sizes KIND [CHANGES] [DEPTH]    KIND: stroke, text, clearall, effect
//
// stroke: a 300-pixel pencil stroke somewhere on the screen; text: a line of
// text drawn into a box; clearall: stroke and Clear All in turn (the picture
// goes back to the capture); effect: every pixel of the screen changed (one
// step brighter), the worst case for sharing. The picture is a synthetic
// screen without flat areas unless ORVEX_DESKTOP_PNG names a picture, which
// is then scaled to the size.
#include "document/EditHistory.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <ctime>

using orvex::EditHistory;

namespace {

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

QImage screen(int w, int h)
{
    if (const char *path = std::getenv("ORVEX_DESKTOP_PNG")) {
        QImage img(QString::fromLocal8Bit(path));
        if (!img.isNull())
            return img.scaled(w, h).convertToFormat(QImage::Format_RGB32);
    }
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = 0xFF000000u | quint32((x * 7 + y * 13) & 0xFFFFFF);
    }
    return img;
}

double ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// CPU time of the whole process (every thread), in ms: on a busy machine
// the wall times above wait for other programs, this does not.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts for the text kind
    const std::string kind = argc > 1 ? argv[1] : "stroke";
    const int changes = argc > 2 ? std::atoi(argv[2]) : 100;
    const int depth = argc > 3 ? std::atoi(argv[3]) : 100;
    const int w = 3840, h = 2160;

    const QImage original = screen(w, h);
    QImage capture = original.copy();
    const double rssStart = residentMiB();
    EditHistory history(depth, true);
    history.addFirstSnapshot(capture);

    double pushMax = 0, pushSum = 0;
    for (int i = 0; i < changes; ++i) {
        const int x = (i * 397) % (w - 400) + 50, y = (i * 211) % (h - 400) + 50;
        if (kind == "stroke" || (kind == "clearall" && i % 2 == 0)) {
            QPainter p(&capture);
            p.setPen(QColor(255, i * 10 % 256, 0));
            for (int k = 0; k < 300; ++k) // a wavy line, as a hand draws
                p.drawPoint(x + k, y + int(20 * std::sin(k / 15.0)));
        } else if (kind == "text") {
            QPainter p(&capture);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
            p.setPen(Qt::black);
            p.drawText(x, y, QStringLiteral("A note in a text box, number %1").arg(i));
        } else if (kind == "clearall") {
            capture = original.copy(); // Clear All puts the capture back
        } else if (kind == "effect") {
            for (int r = 0; r < h; ++r) {
                uchar *row = capture.scanLine(r);
                for (qsizetype b = 0; b < capture.bytesPerLine(); ++b)
                    row[b] = uchar(row[b] + 1);
            }
        } else {
            std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
            return 2;
        }
        const auto t = std::chrono::steady_clock::now();
        history.PushHistory(capture);
        const double p = ms(t);
        pushMax = std::max(pushMax, p);
        pushSum += p;
    }
    const double rssFull = residentMiB();
    const double historyMiB = double(history.memoryBytes()) / (1024.0 * 1024.0);

    // Every step down and back up.
    double undoMax = 0, redoMax = 0, undoSum = 0, redoSum = 0, undoCpuMax = 0, redoCpuMax = 0;
    int steps = 0;
    for (;;) {
        const double c = cpuMs();
        const auto t = std::chrono::steady_clock::now();
        if (!history.Undo(capture))
            break;
        const double u = ms(t);
        undoCpuMax = std::max(undoCpuMax, cpuMs() - c);
        undoMax = std::max(undoMax, u);
        undoSum += u;
        ++steps;
    }
    for (;;) {
        const double c = cpuMs();
        const auto t = std::chrono::steady_clock::now();
        if (!history.Redo(capture))
            break;
        const double r = ms(t);
        redoCpuMax = std::max(redoCpuMax, cpuMs() - c);
        redoMax = std::max(redoMax, r);
        redoSum += r;
    }
    const double snapshotMiB = double(original.sizeInBytes()) / (1024.0 * 1024.0);
    std::printf(
        "%-9s %4d changes depth %3d | history %8.1f MiB (%5.1f screens) | resident %7.1f MiB (before %6.1f) | "
        "push avg %5.1f max %5.1f ms | undo avg %5.1f max %5.1f ms (cpu max %5.1f) | redo avg %5.1f max %5.1f ms "
        "(cpu max %5.1f) (%d steps)\n",
        kind.c_str(), changes, depth, historyMiB, historyMiB / snapshotMiB, rssFull, rssStart,
        pushSum / std::max(1, changes), pushMax, undoSum / std::max(1, steps), undoMax, undoCpuMax,
        redoSum / std::max(1, steps), redoMax, redoCpuMax, steps);
    return 0;
}
