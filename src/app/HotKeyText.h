#pragma once

#include <QKeySequence>
#include <QString>
#include <QVector>

namespace orvex {

struct Settings;

// Ids of the six hot keys, numbered 1..6 as in the settings.
int hotKeyId(int hotKey);

// One combination to hand to GlobalHotKeys::registerKey.  key is 44 (Print
// Screen) or 'A'..'Z'; 0 when the stored name gives no usable key, which the
// caller treats like a refusal (nothing registered, nothing reported).
struct HotKeyRegistration {
    int hotKey = 0; // 1..6
    int id = 0;     // 1001..1006
    int key = 0;
    unsigned modifiers = 0; // HotKeyMod bits: Alt 1, Ctrl 2, Shift 4
    bool operator==(const HotKeyRegistration &) const = default;
};

// The combination of hot key 1..6 for this name and these modifiers, as the
// Options dialog registers it: "PrintScrn" (keys 1 and 2 only) is Print
// Screen with the given modifiers, any other name its first character.
HotKeyRegistration hotKeyRegistration(int hotKey, const QString &name, int modifiers);

// The five keys of the main window in the order 1, 2, 3, 5, 6 (ids 1001,
// 1002, 1005, 1003, 1004).  "PrintScrn" is forced to no modifiers for key 1
// and to Alt for key 2, whatever the settings hold.
QVector<HotKeyRegistration> mainWindowHotKeys(const Settings &settings);

// Hot key 4, registered by the Hunter window while it is shown (id 1006).
HotKeyRegistration hunterHotKey(const Settings &settings);

// The error shown when the system refuses the Hunter's key, e.g. "Ctrl+F hot
// key was not registered in system. Try set another one via the Options item."
QString hunterHotKeyRefusalMessage(const Settings &settings);

// The text of a menu shortcut for a letter hot key, e.g. "Ctrl+Shift+O";
// empty for "PrintScrn" on keys 1 and 2 and for names without a letter.
QString hotKeyShortcutText(int hotKey, const QString &name, int modifiers);

// Captions and shortcut texts that show the hot keys in the two menus.
struct HotKeyMenuTexts {
    QString catchScreenCaption; // CatchScreen, hot key 1
    QString catchScreenShortcut;
    QString captureCaption; // Capture, hot key 2
    QString captureShortcut;
    QString sendShortcut;    // SendItem, hot key 3
    QString optionsShortcut; // OptionsItem1 and OptionsItem2, hot key 5
    QString closeShortcut;   // CloseItem1 and CloseItem2, hot key 6
    bool operator==(const HotKeyMenuTexts &) const = default;
};

// Uses HotKeyName, HotKeyModifiers and CaptureDelay.
HotKeyMenuTexts HotKeyCaptions(const Settings &settings);

// A shortcut text as a key sequence for QAction::setShortcut (empty text,
// empty sequence).
inline QKeySequence shortcutSequence(const QString &text)
{
    return QKeySequence(text, QKeySequence::PortableText);
}

} // namespace orvex
