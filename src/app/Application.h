#pragma once

#include "base/Platform.h"

#include <QStringList>

namespace orvex {

// Program entry after QApplication exists: creates the main window (the
// others when first needed), runs the event loop and returns the exit code.
// `showedNothing` tells whether the run ended without ever showing a window
// of ours or entering the tray (a capture saved from the command line).
int runApplication(Platform &platform, const QStringList &arguments, bool *showedNothing = nullptr);

} // namespace orvex
