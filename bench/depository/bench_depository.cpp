// The depository with many full-HD copies of a working desktop:
//
//   bench_depository [COPIES] [--grainy] [--frames DIR]
//
// Adds COPIES (default 1000) varied 1920 x 1080 desktop pictures (see
// DesktopFrames.h) through the depository's own entry point with its window
// shown, as 24-bit copies the way Copy hands them over, and prints:
//   - the time of each add (packing, thumbnail, the strip's update) and of
//     the add with the repaint that follows it;
//   - the resident size before and after, and the store's own bytes;
//   - the time to choose a slot (unpacking and the clipboard), at random;
//   - frame times of a scripted scroll through the whole strip, step by
//     step as a wheel scrolls, and of jumps as a dragged scroll bar does.
// Times are wall clock and, in brackets, the CPU time of all the program's
// threads (the packing runs on every core): on a busy machine the first
// waits for other programs, the second does not.
// --grainy gives the wallpapers a photograph's grain all over, the worst
// case for packing; --frames DIR writes the first four pictures there as
// PNG.
#include "DesktopFrames.h"

#include "base/PictureOutputs.h"
#include "depository/DepositForm.h"
#include "depository/DepositoryController.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

using namespace orvex;

namespace {

struct NoOutputs : PictureOutputs {
    bool saveWithDialog(const OutgoingPicture &, PictureSource) override { return false; }
    bool saveQuickly(const QImage &, PictureSource) override { return false; }
    void copy(const QImage &, PictureSource) override {}
    void print(const QImage &, PictureSource) override {}
    void mail(const QImage &, PictureSource) override {}
    void deposit(const QImage &) override {}
};

struct QuietShell : DepositoryShell {
    bool captureShownOrPicking() const override { return true; }
    void setOpenDialog(DialogMarker) override {}
    DialogMarker openDialog() const override { return DialogMarker::None; }
    void UnregisterHotKeys() override {}
    void RegisterHotKeys() override {}
    void clipboardChanged() override {}
    void emptyFloatingPicture() override {}
};

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timer {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = processCpuMs();
    std::pair<double, double> ms() const
    {
        return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(),
                processCpuMs() - cpu};
    }
};

struct Series {
    std::vector<double> wall, cpu;
    void add(std::pair<double, double> t)
    {
        wall.push_back(t.first);
        cpu.push_back(t.second);
    }
    static double at(std::vector<double> v, double q)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
    }
    void print(const char *what) const
    {
        std::printf("%-34s n=%5zu  median %6.2f (%6.2f)  p95 %6.2f (%6.2f)  max %7.2f (%7.2f) ms\n", what, wall.size(),
                    at(wall, 0.5), at(cpu, 0.5), at(wall, 0.95), at(cpu, 0.95), at(wall, 1.0), at(cpu, 1.0));
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int copies = 1000;
    QString framesDir;
    bool grainy = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grainy") == 0)
            grainy = true;
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            framesDir = QString::fromLocal8Bit(argv[++i]);
        else
            copies = std::max(1, std::atoi(argv[i]));
    }

    DesktopFrames frames(QSize(1920, 1080), 2024, grainy);
    if (!framesDir.isEmpty()) {
        QDir().mkpath(framesDir);
        for (int i = 0; i < 4; ++i)
            frames.frame(i).save(QStringLiteral("%1/frame-%2.png").arg(framesDir).arg(i));
    }

    Settings settings;
    NoOutputs outputs;
    QuietShell shell;
    TDepositForm form;
    DepositoryController depository(settings, outputs, shell, QGuiApplication::clipboard(), form);
    form.show();
    QApplication::processEvents();

    const double before = residentMiB();
    Series add, addPaint;
    qint64 pixels = 0;
    for (int i = 0; i < copies; ++i) {
        // The copy path hands over a 24-bit picture.
        const QImage copy = frames.frame(i).convertToFormat(QImage::Format_RGB888);
        pixels += qint64(copy.width()) * copy.height();
        Timer t;
        depository.DepositImage(copy);
        add.add(t.ms());
        QApplication::processEvents();
        addPaint.add(t.ms());
        if ((i + 1) % 100 == 0)
            std::fprintf(stderr, "%d copies, %.0f MiB resident\n", i + 1, residentMiB());
    }
    const double after = residentMiB();
    const qint64 stored = depository.store().memoryBytes();

    Series choose;
    QRandomGenerator rng(11);
    for (int k = 0; k < 100; ++k) {
        const int i = int(rng.bounded(depository.store().count()));
        Timer t;
        depository.selectSlot(i);
        QApplication::processEvents();
        choose.add(t.ms());
    }

    // A wheel's worth per frame from top to bottom, then jumps.
    QScrollBar *bar = form.ScrollBox1->verticalScrollBar();
    QWidget *viewport = form.ScrollBox1->viewport();
    Series wheel, jump;
    bar->setValue(0);
    QApplication::processEvents();
    for (int v = 0; v <= bar->maximum(); v += 3 * bar->singleStep()) {
        Timer t;
        bar->setValue(v);
        viewport->repaint();
        wheel.add(t.ms());
    }
    for (int k = 0; k < 200; ++k) {
        Timer t;
        bar->setValue(int(rng.bounded(bar->maximum() + 1)));
        viewport->repaint();
        jump.add(t.ms());
    }

    std::printf("copies: %d of %dx%d (%.1f MiB of pixels at 24 bits)\n", copies, 1920, 1080,
                double(pixels) * 3 / (1024.0 * 1024.0));
    std::printf("resident: %.0f MiB before, %.0f MiB after (+%.0f MiB); store %.0f MiB, %.2f MiB a copy\n", before,
                after, after - before, double(stored) / (1024.0 * 1024.0), double(stored) / copies / (1024.0 * 1024.0));
    add.print("add (pack + thumbnail + strip)");
    addPaint.print("add and the repaint after it");
    choose.print("choose a slot (unpack + clipboard)");
    wheel.print("scroll frame, wheel steps");
    jump.print("scroll frame, jumps");

    Timer t;
    depository.ButClearClick();
    const auto cleared = t.ms();
    std::printf("clear: %.1f ms, resident afterwards %.0f MiB\n", cleared.first, residentMiB());
    return 0;
}
