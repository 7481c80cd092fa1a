#pragma once

#include <QString>

namespace orvex {

// What the desktop under the program lets it do.  Commands consult these to
// enable themselves or to say why they cannot run; nothing above the
// platform layer asks which desktop it is.
struct PlatformCapabilities {
    // Other programs' windows can be found: the active window, its parts,
    // the taskbar.
    bool listsWindows = true;
    // Hot keys reach the program while another program has the focus.
    bool grabsKeysGlobally = true;
    // Hot keys go through the desktop's shortcut service, which may ask the
    // user to confirm or change them (grabsKeysGlobally is set too).
    bool keysThroughDesktop = false;
    // The screen can be copied again and again cheaply (a live magnifier).
    bool readsScreenLive = true;
    // The pointer's position and picture are known outside our windows.
    // Where they are not, copies show the pointer as the desktop draws it.
    bool knowsPointer = true;
    // Our windows go where we put them.  Where the desktop places windows
    // itself, a view meant to cover the screen is shown full screen.
    bool placesWindows = true;
    // A left click on the tray icon, which does nothing while the program
    // waits, opens the tray menu instead: some status bars show no menu on
    // a right click.
    bool trayMenuOnClick = false;
    // A second start of the program hands its command line to the one
    // already running instead of becoming a second tray program.
    bool secondStartHandsOver = false;
};

// The program's texts that explain a missing capability.
inline QString noWindowListText()
{
    return QStringLiteral("This desktop does not tell programs where other windows are, so the active window "
                          "cannot be found. Capture the whole desktop and select the window there?");
}
inline QString noLiveScreenText()
{
    return QStringLiteral("This desktop lets programs read the screen only a picture at a time, through its "
                          "screenshot service, so the live picture cannot be shown here.");
}

// What the hot keys of the Options dialog do on this desktop.
inline QString hotKeysText(const PlatformCapabilities &c)
{
    if (c.keysThroughDesktop)
        return QStringLiteral("This desktop asks once whether Tessaly may use these keys, and its keyboard "
                              "settings may give them other keys.");
    // Where the keys are grabbed as they always were, the page needs no note
    // (and keeps its rows where users and scripts expect them).
    if (c.grabsKeysGlobally)
        return {};
    if (c.secondStartHandsOver)
        return QStringLiteral("This desktop does not let programs watch keys while another program has the "
                              "focus, so these keys do nothing here. Bind keys in the desktop's keyboard "
                              "settings to commands such as \"orvex /c\" (capture the desktop), \"orvex /ca\" "
                              "(the active window) or \"orvex /c/s/x\" (capture and save): they hand their "
                              "switches to the running Tessaly.");
    return QStringLiteral("This desktop does not let programs watch keys while another program has the focus, so "
                          "these keys do nothing here.");
}

} // namespace orvex
