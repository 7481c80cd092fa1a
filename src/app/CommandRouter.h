#pragma once

#include "app/CommandState.h"
#include "base/Command.h"

#include <array>
#include <functional>

namespace orvex {

// Where every command goes, whichever way it arrives: a menu item, a key, a
// hot key or the command line.  Each controller registers the commands it
// serves; the router runs one only while the command state allows it, so
// the enabled state of the menu items is the one gate for all of them.
class CommandRouter : public CommandRegistry {
public:
    explicit CommandRouter(std::function<CommandState()> state);

    // One handler per command; registering a command again replaces the
    // handler (a later subsystem taking over what another served).
    void add(Command command, Handler handler) override;
    bool serves(Command command) const;

    // Runs `command` when `gate` is enabled and no modal window holds the
    // command back; true when it ran.  A menu passes its item; keys, hot
    // keys and the command line the item the command follows (gateOf).
    bool run(Command command, MenuItem gate);
    bool run(Command command) { return run(command, gateOf(command)); }

private:
    std::function<CommandState()> m_state;
    std::array<Handler, std::size_t(kCommandCount)> m_handlers;
};

} // namespace orvex
