// Times one copy of the whole screen, the way a desktop capture takes it,
// next to the floors it cannot beat: copying the frame in memory, and the
// server's own MIT-SHM and GetImage requests without any work of ours.
//
//   bench_grab [ROUNDS]     (DISPLAY must name an X server)

#include "capture/CaptureEngine.h"
#include "document/EditHistory.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/XConnection.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace orvex;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double median, p10, p90;
};

Figures measure(int rounds, const std::function<void()> &once)
{
    for (int i = 0; i < 5; ++i) // warm caches, pages and the server
        once();
    std::vector<double> ms;
    ms.reserve(std::size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        once();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() / 10], ms[ms.size() * 9 / 10]};
}

void report(const char *what, const Figures &f, double floor)
{
    std::printf("%-44s %8.3f ms  (p10 %.3f, p90 %.3f)  %5.2fx memcpy\n", what, f.median, f.p10, f.p90,
                f.median / floor);
}

} // namespace

// Shared-memory segments this process still has mapped, and their bytes:
// what the screen-copy pool keeps between captures.
std::pair<int, double> sharedSegmentsMiB()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int count = 0;
    double bytes = 0;
    while (std::getline(maps, line)) {
        if (line.find("SYSV") == std::string::npos)
            continue;
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &from, &to) == 2) {
            ++count;
            bytes += double(to - from);
        }
    }
    return {count, bytes / (1024.0 * 1024.0)};
}

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const auto x = x11::XConnection::open();
    if (!x) {
        std::fprintf(stderr, "bench_grab: cannot open the display\n");
        return 1;
    }
    X11ScreenGrabber shm(x, X11ScreenGrabber::Method::Auto);
    X11ScreenGrabber plain(x, X11ScreenGrabber::Method::GetImage);
    const QSize size = shm.screenSize();
    const QRect all(QPoint(0, 0), size);
    const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    std::printf("screen %dx%d, %d bits per pixel, %d rounds, median per copy\n", size.width(), size.height(),
                shm.bitsPerPixel(), rounds);

    QImage target(size, QImage::Format_RGB32);
    QImage source(size, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    const Figures copy = measure(rounds, [&] { std::memcpy(target.bits(), source.constBits(), bytes); });
    report("memcpy of the frame (floor)", copy, copy.median);
    // What a freshly allocated frame costs on its first write: the kernel
    // faults its pages in one by one.
    report("memcpy into fresh memory (page faults)",
           measure(rounds,
                   [&] {
                       void *fresh = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                       std::memcpy(fresh, source.constBits(), bytes);
                       munmap(fresh, bytes);
                   }),
           copy.median);

    // The bare server requests, answered into memory nobody copies.
    xcb_connection_t *c = x->get();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void *addr = shmat(id, nullptr, 0);
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    std::free(xcb_request_check(c, xcb_shm_attach_checked(c, seg, std::uint32_t(id), 0)));
    shmctl(id, IPC_RMID, nullptr);
    report("xcb_shm_get_image alone (floor)",
           measure(rounds,
                   [&] {
                       std::free(xcb_shm_get_image_reply(
                           c,
                           xcb_shm_get_image(c, x->root(), 0, 0, std::uint16_t(size.width()),
                                             std::uint16_t(size.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, seg, 0),
                           nullptr));
                   }),
           copy.median);
    xcb_shm_detach(c, seg);
    shmdt(addr);
    report("xcb_get_image alone (floor)",
           measure(std::max(10, rounds / 4),
                   [&] {
                       std::free(xcb_get_image_reply(c,
                                                     xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x->root(), 0, 0,
                                                                   std::uint16_t(size.width()),
                                                                   std::uint16_t(size.height()), ~0u),
                                                     nullptr));
                   }),
           copy.median);

    bool ok = true;
    report("grabInto, MIT-SHM, existing image", measure(rounds, [&] { ok &= shm.grabInto(all, target); }), copy.median);
    ok &= shm.lastGrabUsedSharedMemory();
    report("grab, MIT-SHM, image on the segment", measure(rounds, [&] { ok &= !shm.grab(all).isNull(); }), copy.median);
    {
        // A capture keeps its picture while the next one is taken.
        QImage held = shm.grab(all);
        report("grab, MIT-SHM, while an earlier one is held", measure(rounds, [&] { ok &= !shm.grab(all).isNull(); }),
               copy.median);
        report("grab + copy() (a capture and its original)",
               measure(rounds,
                       [&] {
                           QImage capture = shm.grab(all);
                           QImage original = capture.copy();
                           ok &= !original.isNull();
                       }),
               copy.median);
    }
    // What "Capture Desktop" does from the command to the filled pictures:
    // CaptureImage, OriginalImage and the first undo snapshot.
    auto desktopCapture = [&](orvex::ScreenGrabber &source, int flip) {
        orvex::DesktopCapture c = orvex::prepareDesktopCapture(source.grab(all), flip, nullptr, QPoint(), QPoint());
        orvex::EditHistory history;
        history.addFirstSnapshot(c.CaptureImage);
        ok &= !c.OriginalImage.isNull() && history.undoCount() == 1;
    };
    report("desktop capture, MIT-SHM (pictures + snapshot)", measure(rounds, [&] { desktopCapture(shm, 0); }),
           copy.median);
    report("desktop capture, MIT-SHM, mirrored", measure(rounds, [&] { desktopCapture(shm, 1); }), copy.median);
    report("desktop capture, GetImage (pictures + snapshot)",
           measure(std::max(10, rounds / 4), [&] { desktopCapture(plain, 0); }), copy.median);
    report("grabInto, GetImage, existing image",
           measure(std::max(10, rounds / 4), [&] { ok &= plain.grabInto(all, target); }), copy.median);
    report("grab, GetImage, new image", measure(std::max(10, rounds / 4), [&] { ok &= !plain.grab(all).isNull(); }),
           copy.median);
    std::printf("fourth byte of a copied pixel: 0x%02x\n", target.constBits()[3]);
    const auto [segments, mib] = sharedSegmentsMiB();
    std::printf("shared-memory segments still mapped after the captures: %d (%.1f MiB)\n", segments, mib);
    if (!ok) {
        std::fprintf(stderr, "bench_grab: a copy failed\n");
        return 1;
    }
    return 0;
}
