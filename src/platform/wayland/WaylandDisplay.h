#pragma once

#include "platform/wayland/OutputLayout.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_screencopy_manager_v1;

namespace orvex::wayland {

// One output of the compositor, as its events describe it.
struct Output {
    std::uint32_t globalName = 0;
    wl_output *output = nullptr;
    zxdg_output_v1 *xdgOutput = nullptr;
    QString name;
    QPoint position;   // logical; from xdg-output when offered
    QSize logicalSize; // from xdg-output; else the mode divided by the scale
    QSize modeSize;    // pixels of the current mode, before the transform
    int scale = 1;
    int transform = 0;
};

// A connection of our own to the compositor, apart from Qt's.  Screen copies
// wait for their answers on it, with a time limit, without running Qt's
// event loop (whose handlers could start another copy meanwhile).
class WaylandDisplay {
public:
    // Null when no compositor answers at $WAYLAND_DISPLAY.
    static std::shared_ptr<WaylandDisplay> connect();
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay &) = delete;
    WaylandDisplay &operator=(const WaylandDisplay &) = delete;

    wl_display *get() const { return m_display; }
    wl_shm *shm() const { return m_shm; }
    // Null when the compositor offers no wlr-screencopy.
    zwlr_screencopy_manager_v1 *screencopy() const { return m_screencopy; }
    std::uint32_t screencopyVersion() const { return m_screencopyVersion; }
    const std::vector<std::unique_ptr<Output>> &outputs() const { return m_outputs; }

    // False once the connection broke (the compositor went away).
    bool usable() const;
    // Brings the outputs up to date: one round trip, at most timeoutMs.
    bool sync(int timeoutMs);
    // Reads and handles the compositor's events until done() holds, the
    // time is up or the connection broke; true when done() holds.
    bool dispatchUntil(const std::function<bool()> &done, int timeoutMs);

    // The outputs as one picture.
    OutputLayout layout() const;

    // Registry handling (called from the listeners).
    void addGlobal(std::uint32_t name, const char *interface, std::uint32_t version);
    void removeGlobal(std::uint32_t name);

private:
    explicit WaylandDisplay(wl_display *display);
    void watchOutput(Output &o);

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_shm *m_shm = nullptr;
    zxdg_output_manager_v1 *m_xdgOutputs = nullptr;
    zwlr_screencopy_manager_v1 *m_screencopy = nullptr;
    std::uint32_t m_screencopyVersion = 0;
    std::vector<std::unique_ptr<Output>> m_outputs;
};

} // namespace orvex::wayland
