#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

#include <functional>
#include <optional>

namespace orvex {

// Where the session bus is, for a program that is about to ask for it.
// libdbus looks in DBUS_SESSION_BUS_ADDRESS, then for the socket
// $XDG_RUNTIME_DIR/bus; failing both, it forks dbus-launch, which hands back
// a bus announced on the X display or starts a new one. A new bus has no
// service on it that we could use (no tray watcher, no accessibility
// registry), outlives us, and costs a fork of the whole process on every
// start. So when neither exists, the bus announced on the display (looked up
// by `announcedOnDisplay`) is named directly, and when there is none the
// bus is marked as disabled, which makes every request fail at once.
// Call once, before anything asks for the bus.
void settleSessionBus(const std::function<std::optional<QByteArray>()> &announcedOnDisplay);

// The environment for programs we start: the one we were given, without
// what settleSessionBus added.
QProcessEnvironment desktopEnvironment();

// The name dbus-launch gives the selection that announces its bus on an X
// display: "_DBUS_SESSION_BUS_SELECTION_" user "_" machine id.
QByteArray announcedBusSelection(const QByteArray &user, const QByteArray &machineId);

// This machine's D-Bus id (/var/lib/dbus/machine-id, else /etc/machine-id);
// empty when neither holds one.
QByteArray machineId();

} // namespace orvex
