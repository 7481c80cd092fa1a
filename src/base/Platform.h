#pragma once

#include "base/CursorSource.h"
#include "base/GlobalHotKeys.h"
#include "base/MailClient.h"
#include "base/PlatformCapabilities.h"
#include "base/RegistryKey.h"
#include "base/ScreenGrabber.h"
#include "base/SingleInstance.h"
#include "base/Sound.h"
#include "base/WindowHints.h"
#include "base/WindowTree.h"

#include <memory>

namespace orvex {

// Everything the program needs from the desktop it runs on.
struct Platform {
    std::unique_ptr<RegistryKey> registry;
    std::unique_ptr<ScreenGrabber> screen;
    std::unique_ptr<WindowTree> windows;
    std::unique_ptr<CursorSource> cursor;
    std::unique_ptr<GlobalHotKeys> hotKeys;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<MailClient> mail;
    std::unique_ptr<WindowHints> windowHints;
    // Null where a second start runs as a program of its own.
    std::unique_ptr<SingleInstance> instance;
    PlatformCapabilities capabilities;
};

} // namespace orvex
