#pragma once

#include "base/Platform.h"

namespace orvex {

// The Wayland desktop: screen copies through wlr-screencopy where the
// compositor offers it, else through the Screenshot portal; sway's IPC for
// the windows where it answers; the session bus for second starts.  Set
// ORVEX_WAYLAND_CAPTURE=portal to take the portal even where screencopy is
// offered.  The registry, sound and mail are left to the caller.
Platform makeWaylandPlatform();

} // namespace orvex
