#pragma once

#include "base/Command.h"
#include "base/WindowHints.h"

class QWidget;

namespace orvex {

struct AppWindows;
class TMainForm;

// What the program around them owes the windows created after the main
// window: the Hunter's and the depository's commands, the taskbar hint
// before each is shown, and their closing ahead of Exit.

// "Hunter" (modal; the capture commands wait while it is up, also when it
// ends with an error) and "Screenshot Depository".  They do nothing until
// the windows are connected.
void registerLaterWindowCommands(CommandRegistry &commands, TMainForm &form);

// Like the toolbox, the tray program's own windows stay out of the taskbar.
// Called as `shown` is about to be mapped (it already counts as visible).
void keepLaterWindowOffTaskbar(const AppWindows &windows, WindowHints &hints, QWidget *shown);

// Exit: the Hunter stores its size and gives its finish key back as it
// closes, which the settings written next must include; a depository
// opened from the tray ends its modal wait (and, the program ending, does
// not take the hot keys again).
void closeLaterWindows(const AppWindows &windows);

} // namespace orvex
