#pragma once

#include "base/Platform.h"

#include <QStringList>

namespace orvex {

// Program entry after QApplication exists: creates the windows in their
// order, runs the event loop and returns the exit code.
int runApplication(Platform &platform, const QStringList &arguments);

} // namespace orvex
