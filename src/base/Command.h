#pragma once

#include <functional>

namespace orvex {

// What the user can ask for, from either menu, a key, a hot key or the
// command line.
enum class Command {
    CaptureDesktop,
    CaptureWindow,
    Hunter,
    SendToFile,
    UndoCapture,
    Save,
    Copy,
    Paste,
    Print,
    Mail,
    Options,
    Editor,
    Depository,
    Help,
    About,
    Exit,
    // Reading the capture's text.
    CopyText,
    FindSensitiveText,
};
// How many commands there are (the last one above, plus one).
constexpr int kCommandCount = int(Command::FindSensitiveText) + 1;

// Where a controller leaves the commands it serves.  The program runs a
// command only while its menu item is enabled, whichever way it arrives, so
// a handler need not ask again; a command nobody serves does nothing.
class CommandRegistry {
public:
    using Handler = std::function<void()>;

    virtual ~CommandRegistry() = default;
    virtual void add(Command command, Handler handler) = 0;
};

} // namespace orvex
