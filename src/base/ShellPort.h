#pragma once

#include "base/DialogMarker.h"

namespace orvex {

// What every controller may ask of the main window it runs under: the tray
// picture, the open-dialog marker, and a nudge to recompute which commands
// are enabled.  Each controller's own shell interface adds its few needs.
class ShellPort {
public:
    enum class TrayPicture { Application, Busy };

    virtual ~ShellPort() = default;
    virtual void setTrayPicture(TrayPicture picture) = 0;
    // The countdown's seconds in the tray.
    virtual void showCountdown(int seconds) = 0;
    virtual void setOpenDialog(DialogMarker marker) = 0;
    virtual DialogMarker openDialog() const = 0;
    // Something the command state depends on changed.
    virtual void commandsChanged() = 0;
    virtual void bringToForeground() = 0;
    virtual void activateEditor() = 0;
};

} // namespace orvex
