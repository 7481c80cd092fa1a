#pragma once

#include "base/Platform.h"

#include <QString>

namespace orvex {

// The real desktop: X11 or Wayland, whichever Qt runs on (see Backend.h),
// with the Linux services; the settings live under the
// registry key path given (a section of the registry file).
Platform makeDesktopPlatform(const QString &registryKeyPath);

// What the desktop session needs settled once the application object exists
// and before anything asks for its services (the session bus).
void prepareDesktopSession();

} // namespace orvex
