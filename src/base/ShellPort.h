#pragma once

#include "base/DialogMarker.h"

namespace orvex {

// The main window's tray picture and its open-dialog marker: what the
// controllers that run long or open dialogs share.  Each controller's own
// port adds the few other things it needs.
class ShellPort : public DialogMarkerPort {
public:
    enum class TrayPicture { Application, Busy };

    virtual void setTrayPicture(TrayPicture picture) = 0;
    // The countdown's seconds in the tray.
    virtual void showCountdown(int seconds) = 0;
};

} // namespace orvex
