/*
 * Builds the Platform for a Wayland session by probing what the session offers. A Wayland display
 * with screencopy, unless ORVEX_WAYLAND_CAPTURE is "portal", selects the screencopy grabber and
 * makes the display's output layout the logical-to-pixel conversion. Otherwise the portal grabber
 * and Qt's screen scale are used. Sway's IPC, when it answers, supplies the window tree and the
 * work areas. Hot keys go through the portal when it is offered, and a connected session bus gives
 * the single-instance handover. Each fallback clears the matching capability flag.
 */
#include "platform/wayland/WaylandPlatform.h"

#include "platform/linux/PortalHotKeys.h"
#include "platform/linux/PortalScreenshot.h"
#include "platform/linux/SessionBusInstance.h"
#include "platform/wayland/SwayWindowTree.h"
#include "platform/wayland/WaylandDesktop.h"
#include "platform/wayland/WaylandGrabbers.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>

namespace orvex {

namespace {

// Logical units to picture pixels where the picture comes from the portal:
// Qt's scale of the screen under the rectangle.
QRect qtLogicalToPixels(const QRect &r)
{
    // The screen is picked by the rectangle's center, then the primary screen, then scale 1 when
    // Qt has no screens. Example: (100,100,200,50) at scale 1.5 becomes (150,150,300,75).
    QScreen *s = QGuiApplication::screenAt(r.center());
    if (!s)
        s = QGuiApplication::primaryScreen();
    const qreal dpr = s ? s->devicePixelRatio() : 1.0;
    return QRect(int(r.x() * dpr), int(r.y() * dpr), int(r.width() * dpr), int(r.height() * dpr));
}

} // namespace

Platform makeWaylandPlatform()
{
    Platform p;
    PlatformCapabilities &caps = p.capabilities;
    caps.knowsPointer = false;
    caps.placesWindows = false;
    caps.trayMenuOnClick = true;

    const std::shared_ptr<wayland::WaylandDisplay> display = wayland::WaylandDisplay::connect();
    const bool screencopy = display && display->screencopy() &&
                            qEnvironmentVariable("ORVEX_WAYLAND_CAPTURE") != QLatin1String("portal");

    // The conversion is settled before the window tree is built, so that window rectangles land in
    // the same pixels as the chosen grabber's pictures.
    std::function<QRect(const QRect &)> toPixels = qtLogicalToPixels;
    if (screencopy)
        toPixels = [display](const QRect &r) { return display->layout().toPixels(r); };

    std::unique_ptr<wayland::SwayWindowTree> sway;
    wayland::WorkAreaSource workAreas;
    if (const QString socket = wayland::SwayIpc::socketFromEnvironment(); !socket.isEmpty()) {
        auto tree = std::make_unique<wayland::SwayWindowTree>(wayland::SwayIpc(socket), toPixels);
        // The tree is kept only if sway answers. Otherwise workAreas stays empty and both grabbers
        // fall back to the whole screen.
        if (tree->answers()) {
            sway = std::move(tree);
            // The work areas query sway through their own SwayIpc on the same socket on each call,
            // separate from the tree's.
            workAreas = [ipc = wayland::SwayIpc(socket)] { return wayland::swayWorkspaces(ipc); };
        }
    }

    if (screencopy) {
        p.screen = std::make_unique<wayland::ScreencopyGrabber>(display, workAreas);
    } else {
        p.screen = std::make_unique<wayland::PortalGrabber>(
            std::make_unique<PortalScreenshot>(QDBusConnection::sessionBus()), workAreas);
        caps.readsScreenLive = false;
    }

    if (sway) {
        p.windows = std::move(sway);
    } else {
        p.windows = std::make_unique<wayland::NoWindowTree>();
        caps.listsWindows = false;
    }

    p.cursor = std::make_unique<wayland::WaylandCursorSource>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (PortalHotKeys::offered(bus)) {
        p.hotKeys = std::make_unique<PortalHotKeys>(bus);
        caps.keysThroughDesktop = true;
    } else {
        p.hotKeys = std::make_unique<wayland::NoGlobalHotKeys>();
        caps.grabsKeysGlobally = false;
    }
    p.windowHints = std::make_unique<wayland::WaylandWindowHints>();

    // Without a connected bus, p.instance is left unset and secondStartHandsOver is not raised.
    if (bus.isConnected()) {
        p.instance = std::make_unique<SessionBusInstance>(bus);
        caps.secondStartHandsOver = true;
    }
    return p;
}

} // namespace orvex
