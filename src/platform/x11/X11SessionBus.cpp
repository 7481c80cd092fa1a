#include "platform/x11/X11SessionBus.h"

#include "platform/linux/SessionBus.h"
#include "platform/x11/XConnection.h"

#include <pwd.h>
#include <unistd.h>

namespace orvex::x11 {

namespace {

// An atom that exists already; none when nobody ever named it, which spares
// the server a new atom and tells that nothing was announced under it.
xcb_atom_t existingAtom(xcb_connection_t *c, const QByteArray &name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(name.size()), name.constData()), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

std::optional<QByteArray> announcedSessionBus(XConnection &x)
{
    const passwd *pw = ::getpwuid(::getuid());
    const QByteArray id = machineId();
    if (!pw || !pw->pw_name || id.isEmpty())
        return std::nullopt;
    xcb_connection_t *c = x.get();
    const xcb_atom_t selection = existingAtom(c, announcedBusSelection(QByteArray(pw->pw_name), id));
    if (selection == XCB_ATOM_NONE)
        return std::nullopt;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    const xcb_atom_t addressAtom = existingAtom(c, QByteArrayLiteral("_DBUS_SESSION_BUS_ADDRESS"));
    if (!owner || owner->owner == XCB_WINDOW_NONE || addressAtom == XCB_ATOM_NONE)
        return std::nullopt;
    // An address is a short line of text; 1024 bytes is plenty.
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, owner->owner, addressAtom, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!r || r->format != 8)
        return std::nullopt;
    const QByteArray address(static_cast<const char *>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

} // namespace orvex::x11
