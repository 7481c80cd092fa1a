#pragma once

#include <QByteArray>
#include <QString>

namespace orvex {

// Which desktop back end serves the program.  Chosen once at start:
// Wayland when a Wayland compositor is there and Qt runs on it, X11
// otherwise.  ORVEX_BACKEND=x11 or =wayland forces either.
enum class Backend { X11, Wayland };

// What the choice is made from.
struct BackendEnvironment {
    QString forced;              // $ORVEX_BACKEND
    QString qtPlatformAsked;     // $QT_QPA_PLATFORM as the user set it
    bool waylandDisplay = false; // $WAYLAND_DISPLAY is set
    bool x11Display = false;     // $DISPLAY is set
};
BackendEnvironment backendEnvironment();

// Before Qt starts: the Qt platform plugins to ask for (QT_QPA_PLATFORM),
// or nothing to leave Qt's own choice alone.
QByteArray qtPlatformFor(const BackendEnvironment &env);

// Once Qt runs: the back end for the platform Qt chose.  The X11 back end
// cannot serve a Qt running on Wayland and the other way round, so Qt's
// platform decides when the two disagree.
Backend backendFor(const QString &qtPlatformName);

// Sets QT_QPA_PLATFORM from the environment (call before QApplication).
void prepareBackend();

} // namespace orvex
