#pragma once

#include "platform/CursorSource.h"
#include "platform/GlobalHotKeys.h"
#include "platform/HelpViewer.h"
#include "platform/MailClient.h"
#include "platform/RegistryKey.h"
#include "platform/ScreenSource.h"
#include "platform/Sound.h"

#include <memory>

namespace orvex {

// Everything the program needs from the desktop it runs on.
struct Platform {
    std::unique_ptr<RegistryKey> registry;
    std::unique_ptr<ScreenSource> screen;
    std::unique_ptr<CursorSource> cursor;
    std::unique_ptr<GlobalHotKeys> hotKeys;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<HelpViewer> help;
    std::unique_ptr<MailClient> mail;
};

// The real desktop (X11 and Linux services).
Platform makeDesktopPlatform();

} // namespace orvex
