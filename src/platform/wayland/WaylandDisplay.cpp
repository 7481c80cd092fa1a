/*
 * Keeps a Wayland connection of its own. The registry listener binds wl_shm, the screencopy
 * manager (version at most 3), the xdg-output manager (at most 3) and each wl_output (at most 4);
 * the output and xdg-output listeners then fill one Output record per output as events arrive.
 * connect runs two round trips so the outputs' descriptions are in before it returns.
 * dispatchUntil is a prepare_read/read_events loop with a deadline, and sync waits for one round
 * trip through it. layout turns the Output records into an OutputLayout.
 */
#include "platform/wayland/WaylandDisplay.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvex::wayland {

namespace {

using Clock = std::chrono::steady_clock;

// --- wl_output

void outputGeometry(void *data, wl_output *, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char *,
                    const char *, int32_t transform)
{
    // data is the Output given to add_listener; Outputs live behind unique_ptr, so the address
    // stays valid while m_outputs grows.
    auto *o = static_cast<Output *>(data);
    // xdg-output's logical position wins when it comes; this one is the
    // same on most compositors.
    if (!o->xdgOutput)
        o->position = QPoint(x, y);
    o->transform = transform;
}

void outputMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    // Only the current mode is kept; the other modes the output advertises are ignored.
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output *>(data)->modeSize = QSize(width, height);
}

void outputDone(void *, wl_output *) {}

void outputScale(void *data, wl_output *, int32_t factor)
{
    // Clamped to at least 1, so layout's division by the scale never divides by zero.
    static_cast<Output *>(data)->scale = std::max(1, factor);
}

void outputName(void *data, wl_output *, const char *name)
{
    static_cast<Output *>(data)->name = QString::fromUtf8(name);
}

void outputDescription(void *, wl_output *, const char *) {}

// The order must follow wl_output_listener's fields; done and description are ignored.
const wl_output_listener kOutputListener = {outputGeometry, outputMode, outputDone,
                                            outputScale,    outputName, outputDescription};

// --- xdg-output

void xdgPosition(void *data, zxdg_output_v1 *, int32_t x, int32_t y)
{
    static_cast<Output *>(data)->position = QPoint(x, y);
}

void xdgSize(void *data, zxdg_output_v1 *, int32_t width, int32_t height)
{
    static_cast<Output *>(data)->logicalSize = QSize(width, height);
}

void xdgDone(void *, zxdg_output_v1 *) {}

void xdgName(void *data, zxdg_output_v1 *, const char *name)
{
    static_cast<Output *>(data)->name = QString::fromUtf8(name);
}

void xdgDescription(void *, zxdg_output_v1 *, const char *) {}

// The order must follow zxdg_output_v1_listener's fields.
const zxdg_output_v1_listener kXdgOutputListener = {xdgPosition, xdgSize, xdgDone, xdgName, xdgDescription};

// --- registry

void registryGlobal(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t version)
{
    // data is the WaylandDisplay passed in connect.
    static_cast<WaylandDisplay *>(data)->addGlobal(name, interface, version);
}

void registryRemove(void *data, wl_registry *, uint32_t name)
{
    static_cast<WaylandDisplay *>(data)->removeGlobal(name);
}

const wl_registry_listener kRegistryListener = {registryGlobal, registryRemove};

// data points to sync's local flag; sync destroys the callback before returning, so the pointer
// never outlives the flag.
void syncDone(void *data, wl_callback *, uint32_t)
{
    *static_cast<bool *>(data) = true;
}

const wl_callback_listener kSyncListener = {syncDone};

// The size of an output's picture as it is shown: a quarter turn swaps the
// sides of the mode.
QSize shownSize(const Output &o)
{
    // The odd wl_output transforms are the quarter turns: a 1920x1080 mode under transform 1 shows
    // as 1080x1920.
    const bool quarter = o.transform % 2 == 1;
    return quarter ? o.modeSize.transposed() : o.modeSize;
}

} // namespace

std::shared_ptr<WaylandDisplay> WaylandDisplay::connect()
{
    // A null name uses $WAYLAND_DISPLAY.
    wl_display *d = wl_display_connect(nullptr);
    if (!d)
        return {};
    // On the failures below, returning an empty pointer destroys w, which disconnects.
    std::shared_ptr<WaylandDisplay> w(new WaylandDisplay(d));
    w->m_registry = wl_display_get_registry(d);
    wl_registry_add_listener(w->m_registry, &kRegistryListener, w.get());
    // Globals first, then the outputs' descriptions they lead to.
    if (!w->sync(2000) || !w->sync(2000))
        return {};
    return w;
}

WaylandDisplay::WaylandDisplay(wl_display *display) : m_display(display) {}

WaylandDisplay::~WaylandDisplay()
{
    for (auto &o : m_outputs) {
        if (o->xdgOutput)
            zxdg_output_v1_destroy(o->xdgOutput);
        wl_output_destroy(o->output);
    }
    if (m_xdgOutputs)
        zxdg_output_manager_v1_destroy(m_xdgOutputs);
    if (m_screencopy)
        zwlr_screencopy_manager_v1_destroy(m_screencopy);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

void WaylandDisplay::addGlobal(std::uint32_t name, const char *interface, std::uint32_t version)
{
    // Only the first global of each manager kind is bound.
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !m_shm) {
        m_shm = static_cast<wl_shm *>(wl_registry_bind(m_registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 && !m_screencopy) {
        // The bound version is stored so callers know which requests the manager supports.
        m_screencopyVersion = std::min<std::uint32_t>(version, 3);
        m_screencopy = static_cast<zwlr_screencopy_manager_v1 *>(
            wl_registry_bind(m_registry, name, &zwlr_screencopy_manager_v1_interface, m_screencopyVersion));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !m_xdgOutputs) {
        m_xdgOutputs = static_cast<zxdg_output_manager_v1 *>(
            wl_registry_bind(m_registry, name, &zxdg_output_manager_v1_interface, std::min<std::uint32_t>(version, 3)));
        // Outputs bound before the xdg-output manager appeared get their xdg_output now;
        // watchOutput skips those that already have one.
        for (auto &o : m_outputs)
            watchOutput(*o);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto o = std::make_unique<Output>();
        o->globalName = name;
        o->output = static_cast<wl_output *>(
            wl_registry_bind(m_registry, name, &wl_output_interface, std::min<std::uint32_t>(version, 4)));
        wl_output_add_listener(o->output, &kOutputListener, o.get());
        watchOutput(*o);
        m_outputs.push_back(std::move(o));
    }
}

void WaylandDisplay::watchOutput(Output &o)
{
    // Nothing to do without a manager or for an output already watched.
    if (!m_xdgOutputs || o.xdgOutput)
        return;
    o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(m_xdgOutputs, o.output);
    zxdg_output_v1_add_listener(o.xdgOutput, &kXdgOutputListener, &o);
}

void WaylandDisplay::removeGlobal(std::uint32_t name)
{
    // Only outputs are tracked by global name; removal of any other global is ignored.
    auto it = std::find_if(m_outputs.begin(), m_outputs.end(),
                           [name](const std::unique_ptr<Output> &o) { return o->globalName == name; });
    if (it == m_outputs.end())
        return;
    if ((*it)->xdgOutput)
        zxdg_output_v1_destroy((*it)->xdgOutput);
    wl_output_destroy((*it)->output);
    // The proxies are destroyed before the Output they point to is freed.
    m_outputs.erase(it);
}

bool WaylandDisplay::usable() const
{
    return wl_display_get_error(m_display) == 0;
}

bool WaylandDisplay::sync(int timeoutMs)
{
    bool done = false;
    // The callback fires after the compositor has handled every earlier request, so the events
    // those requests caused have arrived by then.
    wl_callback *cb = wl_display_sync(m_display);
    wl_callback_add_listener(cb, &kSyncListener, &done);
    const bool ok = dispatchUntil([&done] { return done; }, timeoutMs);
    // Destroyed on timeout too, so a late reply cannot write to the flag after sync returns.
    wl_callback_destroy(cb);
    return ok;
}

bool WaylandDisplay::dispatchUntil(const std::function<bool()> &done, int timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (usable()) {
        // Events already queued are handled first; done() may hold without reading anything.
        if (wl_display_dispatch_pending(m_display) < 0)
            return false;
        if (done())
            return true;
        // prepare_read fails while events are queued; they are dispatched and the read is prepared
        // again.
        while (wl_display_prepare_read(m_display) != 0)
            if (wl_display_dispatch_pending(m_display) < 0)
                return false;
        // Flush what we asked; a full socket buffer is flushed as the
        // compositor reads.
        while (wl_display_flush(m_display) < 0 && errno == EAGAIN) {
            // Waits until the socket takes more data, with the time that remains.
            pollfd out{wl_display_get_fd(m_display), POLLOUT, 0};
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            if (left <= 0 || poll(&out, 1, left) <= 0) {
                // Every exit after a successful prepare_read must cancel the read or read the
                // events.
                wl_display_cancel_read(m_display);
                return false;
            }
        }
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        pollfd in{wl_display_get_fd(m_display), POLLIN, 0};
        // Time already up gives 0, the same as a poll timeout.
        const int ready = left > 0 ? poll(&in, 1, left) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(m_display);
            // An interrupted poll goes round again with the remaining time recomputed.
            if (ready < 0 && errno == EINTR)
                continue;
            return false;
        }
        // Reads and queues events; the next pass dispatches them and tests done().
        if (wl_display_read_events(m_display) < 0)
            return false;
    }
    // Reached only when the connection broke.
    return false;
}

OutputLayout WaylandDisplay::layout() const
{
    std::vector<OutputGeometry> list;
    for (const auto &o : m_outputs) {
        // An output whose current mode has not arrived yet is left out.
        if (o->modeSize.isEmpty())
            continue;
        const QSize pixels = shownSize(*o);
        QSize logical = o->logicalSize;
        if (logical.isEmpty())
            logical = pixels / o->scale;
        list.push_back({o->name, QRect(o->position, logical), pixels, o->transform});
    }
    return OutputLayout(std::move(list));
}

} // namespace orvex::wayland
