#include "app/CommandRouter.h"

namespace orvex {

CommandRouter::CommandRouter(std::function<CommandState()> state) : m_state(std::move(state)) {}

void CommandRouter::add(Command command, Handler handler)
{
    m_handlers[std::size_t(command)] = std::move(handler);
}

bool CommandRouter::serves(Command command) const
{
    return bool(m_handlers[std::size_t(command)]);
}

bool CommandRouter::run(Command command, MenuItem gate)
{
    const Handler &handler = m_handlers[std::size_t(command)];
    if (!handler)
        return false;
    const CommandState state = m_state();
    if (!state.isEnabled(gate) || !state.mayRun(command))
        return false;
    // A copy: the handler may register commands (a window built on first use).
    const Handler run = handler;
    run();
    return true;
}

} // namespace orvex
