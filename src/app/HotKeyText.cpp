/*
 * Translates the six stored hot keys, each a name plus modifier bits in slots 1..6, into
 * registration records, menu shortcut texts, captions and the Hunter's refusal message. Every path
 * goes through hotKeyRegistration. It maps a slot to its system id and a name to Print Screen or a
 * capital letter, and it keeps only the Alt, Ctrl and Shift bits.
 */
#include "app/HotKeyText.h"

#include "base/Settings.h"
#include "base/GlobalHotKeys.h"

namespace orvex {

namespace {

const QString kPrintScrn = QStringLiteral("PrintScrn");

// Only the three modifiers the settings know; other stored bits are ignored.
constexpr unsigned kModifierMask = HotKeyMod::Alt | HotKeyMod::Control | HotKeyMod::Shift;

bool isPrintScreen(int hotKey, const QString &name)
{
    // Outside slots 1 and 2, "PrintScrn" is not Print Screen; letterKey turns it into 'P'.
    return (hotKey == 1 || hotKey == 2) && name == kPrintScrn;
}

// 'A'..'Z' from the first character of the name, 0 when it is no capital.
int letterKey(const QString &name)
{
    if (name.isEmpty())
        return 0;
    const char16_t c = name.front().unicode();
    // Only the first character counts. "F..." gives 70, while a lowercase letter or a digit gives
    // 0, so nothing is registered.
    return c >= u'A' && c <= u'Z' ? int(c) : 0;
}

const QString &settingName(const Settings &s, int hotKey)
{
    // Slots are numbered from 1, so slot 1 is element 0 of the settings arrays.
    return s.HotKeyName[hotKey - 1];
}

int settingModifiers(const Settings &s, int hotKey)
{
    return s.HotKeyModifiers[hotKey - 1];
}

} // namespace

int hotKeyId(int hotKey)
{
    // Slot order differs from id order: slot 3 (send) is 1005, slot 4 (Hunter) 1006, slot 5
    // (options) 1003 and slot 6 (exit) 1004. Any other number gives 0.
    static constexpr int kIds[] = {1001, 1002, 1005, 1006, 1003, 1004};
    return hotKey >= 1 && hotKey <= 6 ? kIds[hotKey - 1] : 0;
}

HotKeyRegistration hotKeyRegistration(int hotKey, const QString &name, int modifiers)
{
    HotKeyRegistration r;
    r.hotKey = hotKey;
    r.id = hotKeyId(hotKey);
    r.key = isPrintScreen(hotKey, name) ? VkSnapshot : letterKey(name);
    r.modifiers = unsigned(modifiers) & kModifierMask;
    return r;
}

QVector<HotKeyRegistration> mainWindowHotKeys(const Settings &s)
{
    QVector<HotKeyRegistration> keys;
    // Slot 4 is left out: the Hunter registers it itself while its window is shown.
    for (int hotKey : {1, 2, 3, 5, 6}) {
        HotKeyRegistration r = hotKeyRegistration(hotKey, settingName(s, hotKey), settingModifiers(s, hotKey));
        // Print Screen always means the same two combinations at start.
        if (isPrintScreen(hotKey, settingName(s, hotKey)))
            r.modifiers = hotKey == 1 ? 0 : HotKeyMod::Alt;
        keys.append(r);
    }
    return keys;
}

HotKeyRegistration hunterHotKey(const Settings &s)
{
    return hotKeyRegistration(4, settingName(s, 4), settingModifiers(s, 4));
}

QString hunterHotKeyRefusalMessage(const Settings &s)
{
    static const char *const kPrefixes[] = {"",       "Alt+",       "Ctrl+",       "Alt+Ctrl+",
                                            "Shift+", "Alt+Shift+", "Ctrl+Shift+", "Alt+Ctrl+Shift+"};
    const int modifiers = settingModifiers(s, 4);
    // The stored bits index the prefix table, with Alt 1, Ctrl 2 and Shift 4, so 6 gives
    // "Ctrl+Shift+". With a name "F" and modifiers 2, the message begins "Ctrl+F hot key".
    const QString prefix = modifiers >= 1 && modifiers <= 7 ? QString::fromLatin1(kPrefixes[modifiers]) : QString();
    return prefix + settingName(s, 4).left(1) +
           QStringLiteral(" hot key was not registered in system. Try set another one via the Options item.");
}

QString hotKeyShortcutText(int hotKey, const QString &name, int modifiers)
{
    const HotKeyRegistration r = hotKeyRegistration(hotKey, name, modifiers);
    // Only letter keys get shortcut text; Print Screen is shown in the caption instead.
    if (r.key == 0 || r.key == VkSnapshot)
        return {};
    // Qt::Key_A..Key_Z run in the same order as 'A'..'Z', so the letter converts by its offset.
    // For example, 'O' with Ctrl and Shift gives "Ctrl+Shift+O".
    int combination = Qt::Key_A + (r.key - 'A');
    if (r.modifiers & HotKeyMod::Alt)
        combination |= Qt::AltModifier;
    if (r.modifiers & HotKeyMod::Control)
        combination |= Qt::ControlModifier;
    if (r.modifiers & HotKeyMod::Shift)
        combination |= Qt::ShiftModifier;
    return QKeySequence(combination).toString(QKeySequence::PortableText);
}

HotKeyMenuTexts HotKeyCaptions(const Settings &s)
{
    const int delay = s.CaptureDelay;
    auto caption = [&](int hotKey, const QString &command, const QString &keyText) {
        QString text = command;
        if (delay > 0)
            text += QStringLiteral(" in %1s").arg(delay);
        // The bracketed text is fixed because mainWindowHotKeys forces the modifiers of Print
        // Screen. With a delay of 3, slot 1 reads "Capture desktop in 3s (PrintScrn)".
        if (settingName(s, hotKey) == kPrintScrn)
            text += QStringLiteral(" (%1)").arg(keyText);
        return text;
    };
    auto shortcut = [&](int hotKey) {
        return hotKeyShortcutText(hotKey, settingName(s, hotKey), settingModifiers(s, hotKey));
    };

    HotKeyMenuTexts t;
    t.catchScreenCaption = caption(1, QStringLiteral("Capture desktop"), QStringLiteral("PrintScrn"));
    t.catchScreenShortcut = shortcut(1);
    t.captureCaption = caption(2, QStringLiteral("Capture active window"), QStringLiteral("Alt+PrintScrn"));
    t.captureShortcut = shortcut(2);
    // Send, Options and Close get only shortcut texts; their captions are not built here.
    t.sendShortcut = shortcut(3);
    t.optionsShortcut = shortcut(5);
    t.closeShortcut = shortcut(6);
    return t;
}

} // namespace orvex
