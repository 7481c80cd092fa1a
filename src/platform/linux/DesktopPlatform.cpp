/*
 * Builds the Platform for whichever backend Qt runs on. On Wayland it starts from the Wayland
 * platform and adds the registry file, canberra sound and xdg mail client. Otherwise every X11
 * service shares one connection taken from the application, with the same common services added.
 * prepareDesktopSession gives settleSessionBus a function that, when called, reads the bus address
 * announced on the X display.
 */
#include "platform/linux/DesktopPlatform.h"

#include "platform/Backend.h"
#include "platform/RegistryFile.h"
#include "platform/linux/CanberraSound.h"
#include "platform/linux/SessionBus.h"
#include "platform/linux/XdgMailClient.h"
#include "platform/x11/X11CursorSource.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/X11SessionBus.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11WindowTree.h"
#include "platform/x11/XConnection.h"
#include "platform/wayland/WaylandPlatform.h"

#include <QGuiApplication>

namespace orvex {

Platform makeDesktopPlatform(const QString &registryKeyPath)
{
    if (backendFor(QGuiApplication::platformName()) == Backend::Wayland) {
        // Assigning these three members replaces whatever makeWaylandPlatform left in them.
        Platform p = makeWaylandPlatform();
        p.registry = std::make_unique<RegistryFile>(RegistryFile::defaultPath(), registryKeyPath);
        p.sound = std::make_unique<CanberraSound>();
        p.mail = std::make_unique<XdgMailClient>();
        return p;
    }
    Platform p;
    p.registry = std::make_unique<RegistryFile>(RegistryFile::defaultPath(), registryKeyPath);
    // Qt's own connection, so that grabbed keys arrive in its event loop.
    // Without X11 (another Qt platform plugin) the screen cannot be read and
    // every hot key is refused.
    const std::shared_ptr<x11::XConnection> x = x11::XConnection::fromApplication();
    p.screen = std::make_unique<X11ScreenGrabber>(x);
    p.windows = std::make_unique<X11WindowTree>(x);
    p.cursor = std::make_unique<X11CursorSource>(x);
    p.hotKeys = std::make_unique<X11HotKeys>(x);
    p.sound = std::make_unique<CanberraSound>();
    p.mail = std::make_unique<XdgMailClient>();
    p.windowHints = std::make_unique<X11WindowHints>(x);
    return p;
}

void prepareDesktopSession()
{
    settleSessionBus([]() -> std::optional<QByteArray> {
        const std::shared_ptr<x11::XConnection> x = x11::XConnection::fromApplication();
        // Without an X connection the function yields nullopt, so settleSessionBus gets no
        // announced address.
        return x ? x11::announcedSessionBus(*x) : std::nullopt;
    });
}

} // namespace orvex
