// Times one Hunter tick the way the window's timer runs it: the copy of the
// screen around the pointer, the stretch onto the view bitmap, the cursor
// picture and the repaint of the view, on a 400 x 400 view at 3000% and at
// 100%.  Then drives the tick 10,000 times (ten minutes of hunting) and
// reports how much the resident memory grew.
//
//   bench_hunter [ROUNDS [SOAK_TICKS]]     (DISPLAY must name an X server)

#include "hunter/HunterController.h"
#include "hunter/HunterForm.h"
#include "platform/fake/FakePlatform.h"
#include "platform/x11/X11CursorSource.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/XConnection.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace orvex;
using Clock = std::chrono::steady_clock;

namespace {

struct NoOutputs : PictureOutputs {
    bool saveWithDialog(const OutgoingPicture &, PictureSource) override { return false; }
    bool saveQuickly(const QImage &, PictureSource) override { return false; }
    void copy(const QImage &, PictureSource) override {}
    void print(const QImage &, PictureSource) override {}
    void mail(const QImage &, PictureSource) override {}
    void deposit(const QImage &) override {}
};

// Resident memory of this process, in KiB.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

struct Figures {
    double median, p10, p90, max;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    const int soakTicks = argc > 2 ? std::max(0, std::atoi(argv[2])) : 10000;
    const auto x = x11::XConnection::fromApplication();
    if (!x) {
        std::fprintf(stderr, "bench_hunter: not on an X display\n");
        return 1;
    }
    X11ScreenGrabber screen(x);
    X11CursorSource cursor(x);
    FakePlatform fake = makeFakePlatform(); // only for the hot keys
    Settings settings;
    NoOutputs outputs;
    THunterForm form;
    HunterController hunter(screen, cursor, *fake.hotKeys, settings, outputs, form);
    hunter.show();
    // A 400 x 400 view.
    for (int i = 0; i < 5 && form.PaintHunter->pixelSize() != QSize(400, 400); ++i) {
        form.resize(form.size() + (QSize(400, 400) - form.PaintHunter->pixelSize()) / form.devicePixelRatioF());
        for (int j = 0; j < 20; ++j)
            app.processEvents();
    }
    std::printf("screen %dx%d, view %dx%d device pixels, scale %.2f, %d rounds per figure\n",
                screen.screenSize().width(), screen.screenSize().height(), form.PaintHunter->pixelSize().width(),
                form.PaintHunter->pixelSize().height(), form.devicePixelRatioF(), rounds);
    const QSize centre = screen.screenSize() / 2;
    QCursor::setPos(centre.width(), centre.height());
    app.processEvents();
    // The pointer's real picture drawn in, as with "Cursor" down.
    form.ButCursor->click();
    std::printf("cursor picture: %s\n", hunter.cursorShown() ? "drawn" : "none available");

    auto oneTick = [&] {
        hunter.tick();
        form.PaintHunter->repaint();
    };
    for (int index : {14, 0}) {
        form.ComboBox1->setCurrentIndex(index);
        for (int i = 0; i < 20; ++i)
            oneTick();
        std::vector<double> ms;
        for (int i = 0; i < rounds; ++i) {
            const auto t0 = Clock::now();
            oneTick();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            app.processEvents();
        }
        std::sort(ms.begin(), ms.end());
        const Figures f{ms[ms.size() / 2], ms[ms.size() / 10], ms[ms.size() * 9 / 10], ms.back()};
        std::printf("tick at %-6s (source %dx%d)  median %.3f ms  (p10 %.3f, p90 %.3f, max %.3f)  goal < 3 ms\n",
                    qPrintable(form.ComboBox1->currentText()), hunter.geometry().sourceRect({}).width(),
                    hunter.geometry().sourceRect({}).height(), f.median, f.p10, f.p90, f.max);
    }

    if (soakTicks > 0) {
        // The pointer wanders, the scale changes now and then, as in a hunt.
        form.ComboBox1->setCurrentIndex(3);
        for (int i = 0; i < 200; ++i) {
            oneTick();
            app.processEvents();
        }
        const long before = residentKiB();
        long peak = before;
        for (int i = 0; i < soakTicks; ++i) {
            if (i % 50 == 0)
                QCursor::setPos(centre.width() + (i % 400) - 200, centre.height() + (i % 300) - 150);
            if (i % 1000 == 0)
                form.ComboBox1->setCurrentIndex((i / 1000) % 15);
            oneTick();
            app.processEvents();
            if (i % 500 == 0)
                peak = std::max(peak, residentKiB());
        }
        const long after = residentKiB();
        std::printf("soak of %d ticks: resident %ld KiB before, %ld KiB after (peak %ld), growth %ld KiB  goal < 1024 "
                    "KiB\n",
                    soakTicks, before, after, std::max(peak, after), after - before);
    }
    form.close();
    return 0;
}
