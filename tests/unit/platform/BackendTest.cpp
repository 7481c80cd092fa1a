#include "platform/Backend.h"

#include <gtest/gtest.h>

using namespace orvex;

TEST(Backend, TheQtPlatformAskedForFollowsTheDesktopAndTheForcingVariable)
{
    struct Case {
        const char *forced;
        const char *asked;
        bool wayland;
        bool x11;
        QByteArray expected;
    } cases[] = {
        // A Wayland session (Xwayland sets DISPLAY too): Wayland first, X11
        // when Qt has no Wayland plugin.
        {"", "", true, true, "wayland;xcb"},
        {"", "", true, false, "wayland;xcb"},
        // X11 alone, as before.
        {"", "", false, true, "xcb"},
        // Neither: Qt decides (offscreen, or it fails with its own message).
        {"", "", false, false, ""},
        // The user's own QT_QPA_PLATFORM is left alone...
        {"", "offscreen", true, true, ""},
        {"", "xcb", true, true, ""},
        // ...unless the back end is forced, either way, in any case.
        {"x11", "wayland", true, true, "xcb"},
        {"X11", "", true, true, "xcb"},
        {"wayland", "xcb", true, true, "wayland"},
        {" Wayland ", "", false, true, "wayland"},
        // An unknown value forces nothing.
        {"mir", "", false, true, "xcb"},
    };
    for (const Case &c : cases) {
        BackendEnvironment env;
        env.forced = QString::fromLatin1(c.forced).trimmed().toLower();
        env.qtPlatformAsked = QString::fromLatin1(c.asked);
        env.waylandDisplay = c.wayland;
        env.x11Display = c.x11;
        EXPECT_EQ(qtPlatformFor(env), c.expected) << c.forced << "/" << c.asked << "/" << c.wayland << c.x11;
    }
}

TEST(Backend, TheBackEndServesThePlatformQtRunsOn)
{
    EXPECT_EQ(backendFor(QStringLiteral("wayland")), Backend::Wayland);
    EXPECT_EQ(backendFor(QStringLiteral("wayland-egl")), Backend::Wayland);
    EXPECT_EQ(backendFor(QStringLiteral("xcb")), Backend::X11);
    // Offscreen and other plugins get the X11 back end, which finds no
    // display and reads nothing, as before.
    EXPECT_EQ(backendFor(QStringLiteral("offscreen")), Backend::X11);
}

TEST(Backend, TheEnvironmentIsReadOnce)
{
    qputenv("ORVEX_BACKEND", " X11 ");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    qunsetenv("DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    const BackendEnvironment env = backendEnvironment();
    EXPECT_EQ(env.forced, QStringLiteral("x11"));
    EXPECT_TRUE(env.waylandDisplay);
    EXPECT_FALSE(env.x11Display);
    EXPECT_TRUE(env.qtPlatformAsked.isEmpty());
    prepareBackend();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
    qunsetenv("ORVEX_BACKEND");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
}
