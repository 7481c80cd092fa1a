#pragma once

#include <QByteArray>

#include <optional>

namespace orvex::x11 {

class XConnection;

// The address of the session bus that dbus-launch announced on this display
// for this user and machine; empty when none is announced.
std::optional<QByteArray> announcedSessionBus(XConnection &x);

} // namespace orvex::x11
