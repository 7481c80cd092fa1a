// Times desktop copies on a Wayland compositor, and saves one for a look.
//
//   bench_wayland_grab [ROUNDS]
//   bench_wayland_grab --save FILE [X Y W H]
//
// "Desktop capture" is what the command does from the copy to the first
// undo snapshot: the copy, CaptureImage and OriginalImage, the snapshot.

#include "capture/CaptureEngine.h"
#include "document/EditHistory.h"
#include "platform/linux/PortalScreenshot.h"
#include "platform/wayland/Screencopy.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/WaylandGrabbers.h"

#include <QDBusConnection>
#include <QEventLoop>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace orvex;
using Clock = std::chrono::steady_clock;

namespace {

// Milliseconds at the median and at the 10th and 90th percentiles of the sorted runs.
struct Figures {
    double median, p10, p90;
};

// Three untimed warm-up calls come first. The timed rounds are then sorted and indexed: with 50
// rounds, the median is index 25, p10 index 5 and p90 index 45. Every caller passes at least 10
// rounds, so the vector is never empty.
Figures measure(int rounds, const std::function<void()> &once)
{
    for (int i = 0; i < 3; ++i)
        once();
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        once();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() / 10], ms[ms.size() * 9 / 10]};
}

void report(const char *what, const Figures &f)
{
    std::printf("%-52s %8.3f ms  (p10 %.3f, p90 %.3f)\n", what, f.median, f.p10, f.p90);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const auto display = wayland::WaylandDisplay::connect();
    if (!display) {
        std::fprintf(stderr, "bench_wayland_grab: no Wayland compositor\n");
        return 1;
    }
    wayland::Screencopy copy(display);
    const wayland::OutputLayout layout = copy.layout();
    // Save mode: with only FILE, the whole output layout is copied. With X Y W H as well (7 or
    // more arguments), only that rectangle is copied. Exits with 1 if the copy or the save fails.
    if (argc > 2 && std::strcmp(argv[1], "--save") == 0) {
        QRect r(QPoint(0, 0), layout.size());
        if (argc >= 7)
            r = QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
        QImage img;
        if (!copy.copy(r, img) || !img.save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "bench_wayland_grab: the copy failed\n");
            return 1;
        }
        return 0;
    }
    // At least 10 rounds, and 50 when none is given. Text that is not a number reads as 0 and so
    // gives 10.
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 50;
    std::printf("desktop %dx%d from %d output(s), scale %.2f, %d rounds\n", layout.size().width(),
                layout.size().height(), layout.count(), layout.scale(), rounds);
    const QRect all(QPoint(0, 0), layout.size());
    QImage target;
    bool ok = true;
    // ok is combined with &=, so a failed copy does not stop the timing but makes the bench exit
    // with 1 at the end. target is reused in every round.
    report("screencopy, whole desktop, kept buffer", measure(rounds, [&] { ok &= copy.copy(all, target); }));
    QImage small;
    report("screencopy, 200x200 part (a magnifier's read)",
           measure(rounds, [&] { ok &= copy.copy(QRect(700, 350, 200, 200), small); }));
    // Repeats the command's work from the copied image to the first undo snapshot, and checks that
    // an original image exists and that exactly one undo step is recorded.
    auto firstSnapshot = [&](QImage shot) {
        orvex::DesktopCapture c = orvex::prepareDesktopCapture(std::move(shot), 0, nullptr, QPoint(), QPoint());
        orvex::EditHistory history;
        history.addFirstSnapshot(c.CaptureImage);
        ok &= !c.OriginalImage.isNull() && history.undoCount() == 1;
    };
    wayland::ScreencopyGrabber grabber(display, {});
    report("desktop capture through screencopy (to first snapshot)",
           measure(rounds, [&] { firstSnapshot(grabber.grab(all)); }));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (PortalScreenshot::offered(bus)) {
        wayland::PortalGrabber portal(std::make_unique<PortalScreenshot>(bus));
        // A fifth of the rounds through the portal, but never fewer than 10: 50 rounds gives 10.
        report("desktop capture through the portal (to first snapshot)", measure(std::max(10, rounds / 5), [&] {
                   QImage shot;
                   QEventLoop loop;
                   portal.requestGrab(all, [&](QImage img) {
                       shot = std::move(img);
                       loop.quit();
                   });
                   // The callback may already have run inside requestGrab. Calling quit() before
                   // exec() would not end a later exec(), so the loop would wait for ever. The
                   // loop is therefore entered only while no picture has arrived.
                   if (shot.isNull())
                       loop.exec();
                   ok &= !shot.isNull();
                   firstSnapshot(std::move(shot));
               }));
    } else {
        std::printf("no Screenshot portal on the session bus\n");
    }
    if (!ok) {
        std::fprintf(stderr, "bench_wayland_grab: a copy failed\n");
        return 1;
    }
    return 0;
}
