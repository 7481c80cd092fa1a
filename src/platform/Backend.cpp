#include "platform/Backend.h"

namespace orvex {

BackendEnvironment backendEnvironment()
{
    BackendEnvironment env;
    env.forced = qEnvironmentVariable("ORVEX_BACKEND").trimmed().toLower();
    env.qtPlatformAsked = qEnvironmentVariable("QT_QPA_PLATFORM");
    env.waylandDisplay = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    env.x11Display = !qEnvironmentVariableIsEmpty("DISPLAY");
    return env;
}

QByteArray qtPlatformFor(const BackendEnvironment &env)
{
    if (env.forced == QLatin1String("x11"))
        return "xcb";
    if (env.forced == QLatin1String("wayland"))
        return "wayland";
    if (!env.qtPlatformAsked.isEmpty())
        return {};
    // On a Wayland session Xwayland sets DISPLAY too, but an X11 client sees
    // only the other X11 clients there: black or partial captures and no
    // global keys.  Wayland first, X11 when Qt's Wayland plugin is missing.
    if (env.waylandDisplay)
        return "wayland;xcb";
    if (env.x11Display)
        return "xcb";
    return {};
}

Backend backendFor(const QString &qtPlatformName)
{
    return qtPlatformName.startsWith(QLatin1String("wayland")) ? Backend::Wayland : Backend::X11;
}

void prepareBackend()
{
    const QByteArray platform = qtPlatformFor(backendEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace orvex
