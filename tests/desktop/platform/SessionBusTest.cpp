/*
 * Plays the part of dbus-launch on this display: an input-only window carries a bus address as its
 * _DBUS_SESSION_BUS_ADDRESS property and owns the selection named by announcedBusSelection for
 * this user and machine id. announcedSessionBus must then return that address, and nothing once
 * the selection is released and the window destroyed.
 */
#include "platform/linux/SessionBus.h"
#include "platform/x11/X11SessionBus.h"
#include "platform/x11/XConnection.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace orvex;

// A bus that dbus-launch started for this display is found where it
// announces it: the owner of a selection named after the user and the
// machine, which carries the address as a property.
TEST(X11SessionBus, FindsTheBusAnnouncedOnTheDisplay)
{
    const QByteArray id = machineId();
    if (id.isEmpty())
        GTEST_SKIP() << "this machine has no D-Bus machine id";
    const std::shared_ptr<x11::XConnection> x = x11::XConnection::open();
    ASSERT_TRUE(x);
    xcb_connection_t *c = x->get();
    const QByteArray user = ::getpwuid(::getuid())->pw_name;
    const xcb_atom_t selection = x->atom(announcedBusSelection(user, id).constData());
    // Setting the owner below would take the selection from a real bus, so the test skips on a
    // display where one is announced.
    if (auto owner = x11::Reply<xcb_get_selection_owner_reply_t>(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
        owner && owner->owner != XCB_WINDOW_NONE)
        GTEST_SKIP() << "a real bus is announced on this display";

    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, x->root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray address = "unix:abstract=/tmp/dbus-test,guid=0123456789abcdef0123456789abcdef";
    // Format 8 with the byte count stores the address without a terminating zero.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, x->atom("_DBUS_SESSION_BUS_ADDRESS"), XCB_ATOM_STRING, 8,
                        std::uint32_t(address.size()), address.constData());
    xcb_set_selection_owner(c, w, selection, XCB_CURRENT_TIME);
    // The flush sends the property and ownership to the server before the lookup asks for them.
    xcb_flush(c);

    EXPECT_EQ(x11::announcedSessionBus(*x), std::optional<QByteArray>(address));

    xcb_set_selection_owner(c, XCB_WINDOW_NONE, selection, XCB_CURRENT_TIME);
    xcb_destroy_window(c, w);
    xcb_flush(c);
    EXPECT_EQ(x11::announcedSessionBus(*x), std::nullopt);
}
