// Watches, from outside, how quickly a program shows a capture: it presses
// Print through XTest and reports the time to the full-screen window mapped
// and to the first frame painted into it, then ends the capture with Ctrl+U
// and waits for the window to go.  The program under test is not changed:
// the frame is seen through the X Damage extension, which reports every
// drawing on the screen; the first frame is there once the drawing since the
// window was mapped covers most of it.
//
//   latency_probe CAPTURES [TIMEOUT_MS [PAUSE_MS]]
//
// PAUSE_MS (300) passes between one capture's end and the next key: past
// two seconds the program has given back the memory a capture used.
//
// Prints one line per capture: "capture N map MS paint MS"; a capture whose
// window or frame did not come within the time prints "timeout" instead and
// makes the exit status 1.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class Probe {
public:
    Probe()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            fail("cannot open the display");
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = m_screen->root;
        Reply<xcb_damage_query_version_reply_t> damage(
            xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        Reply<xcb_test_get_version_reply_t> test(
            xcb_test_get_version_reply(m_c, xcb_test_get_version(m_c, 2, 2), nullptr));
        if (!damage || !test)
            fail("the X server lacks the Damage or the XTEST extension");
        m_damageEvent = xcb_get_extension_data(m_c, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        // Drawing into any window is drawing on the root's pixels.
        m_damage = xcb_generate_id(m_c);
        xcb_damage_create(m_c, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        m_print = keycode(0xff61);
        m_control = keycode(0xffe3);
        m_u = keycode(0x0075);
        if (!m_print || !m_control || !m_u)
            fail("the keyboard map has no Print, Control_L or u");
        xcb_flush(m_c);
    }
    ~Probe() { xcb_disconnect(m_c); }

    // One capture: Print, the view's window mapped, its first frame, then
    // Ctrl+U and the window gone. Times in ms from the key press.
    bool capture(int timeoutMs, double &mapMs, double &paintMs)
    {
        drain();
        const Clock::time_point start = Clock::now();
        key(m_print, true);
        key(m_print, false);
        xcb_flush(m_c);

        xcb_window_t view = XCB_WINDOW_NONE;
        std::uint64_t painted = 0, viewArea = 0;
        mapMs = paintMs = -1;
        while (paintMs < 0) {
            std::unique_ptr<xcb_generic_event_t, Free> e(next(start, timeoutMs));
            if (!e)
                return false;
            const int type = e->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && view == XCB_WINDOW_NONE) {
                const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e.get());
                const std::uint64_t area = windowArea(m->window);
                // The view covers the screen (or its work area).
                if (area * 10 >= std::uint64_t(m_screen->width_in_pixels) * m_screen->height_in_pixels * 8) {
                    view = m->window;
                    viewArea = area;
                    mapMs = msSince(start);
                }
            } else if (type == m_damageEvent && view != XCB_WINDOW_NONE) {
                const auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(e.get());
                painted += std::uint64_t(d->area.width) * d->area.height;
                if (painted * 10 >= viewArea * 9)
                    paintMs = msSince(start);
            }
        }

        key(m_control, true);
        key(m_u, true);
        key(m_u, false);
        key(m_control, false);
        xcb_flush(m_c);
        const Clock::time_point end = Clock::now();
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, Free> e(next(end, timeoutMs));
            if (!e)
                return false;
            if ((e->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
                reinterpret_cast<xcb_unmap_notify_event_t *>(e.get())->window == view)
                return true;
        }
    }

private:
    [[noreturn]] static void fail(const char *why)
    {
        std::fprintf(stderr, "latency_probe: %s\n", why);
        std::exit(2);
    }

    xcb_keycode_t keycode(xcb_keysym_t sym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, std::uint8_t(count)), nullptr));
        if (!map)
            return 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
        const int per = map->keysyms_per_keycode;
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < per; ++i)
                if (syms[k * per + i] == sym)
                    return xcb_keycode_t(setup->min_keycode + k);
        return 0;
    }

    void key(xcb_keycode_t code, bool press)
    {
        xcb_test_fake_input(m_c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    }

    std::uint64_t windowArea(xcb_window_t w)
    {
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
        return g ? std::uint64_t(g->width) * g->height : 0;
    }

    // The next event, or null once timeoutMs have passed since `since`.
    xcb_generic_event_t *next(Clock::time_point since, int timeoutMs)
    {
        for (;;) {
            if (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
                return e;
            if (xcb_connection_has_error(m_c) || msSince(since) > timeoutMs)
                return nullptr;
            // Short sleeps keep the probe off the processor it measures
            // without blurring the figures by more than a tenth of a ms.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    void drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
            std::free(e);
    }

    xcb_connection_t *m_c = nullptr;
    xcb_screen_t *m_screen = nullptr;
    xcb_window_t m_root = 0;
    xcb_damage_damage_t m_damage = 0;
    int m_damageEvent = 0;
    xcb_keycode_t m_print = 0, m_control = 0, m_u = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: latency_probe CAPTURES [TIMEOUT_MS [PAUSE_MS]]\n");
        return 2;
    }
    const int captures = std::atoi(argv[1]);
    const int timeoutMs = argc > 2 ? std::max(100, std::atoi(argv[2])) : 5000;
    const int pauseMs = argc > 3 ? std::max(0, std::atoi(argv[3])) : 300;
    Probe probe;
    int status = 0;
    for (int i = 0; i < captures; ++i) {
        double map = 0, paint = 0;
        if (probe.capture(timeoutMs, map, paint)) {
            std::printf("capture %d map %.2f paint %.2f\n", i + 1, map, paint);
        } else {
            std::printf("capture %d timeout\n", i + 1);
            status = 1;
        }
        std::fflush(stdout);
        // Let the desktop settle before the next key.
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return status;
}
