/*
 * Checks the functions that turn stored hot key settings into menu captions, shortcut texts,
 * system registration records and the Hunter refusal message. withKey changes one key's name and
 * modifiers in a default Settings, plus the capture delay, so each case differs from the defaults
 * in one place. Results are compared as exact strings or whole registration records.
 */
#include "app/HotKeyText.h"
#include "base/Settings.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

// hotKey is 1-based and indexes the per-key arrays at hotKey - 1; key 1 drives the desktop caption
// and key 2 the window caption.
Settings withKey(int hotKey, const QString &name, int modifiers, int delay = 0)
{
    Settings s;
    s.HotKeyName[hotKey - 1] = name;
    s.HotKeyModifiers[hotKey - 1] = modifiers;
    s.CaptureDelay = delay;
    return s;
}

} // namespace

// A PrintScrn key stays in the caption in parentheses with no shortcut; a letter key leaves the
// caption and becomes the shortcut text. A positive delay inserts "in Ns", a negative one acts
// like zero.
TEST(HotKeyText, CaptionsFollowKeyAndDelay)
{
    struct Case {
        const char *what;
        Settings settings;
        QString catchScreen, catchShortcut, capture, captureShortcut;
    };
    Settings delayed;
    delayed.CaptureDelay = 5;
    Settings negative;
    negative.CaptureDelay = -2;
    const Case cases[] = {
        {"defaults", Settings{}, "Capture desktop (PrintScrn)", "", "Capture active window (Alt+PrintScrn)", ""},
        {"delay 5", delayed, "Capture desktop in 5s (PrintScrn)", "", "Capture active window in 5s (Alt+PrintScrn)",
         ""},
        {"negative delay", negative, "Capture desktop (PrintScrn)", "", "Capture active window (Alt+PrintScrn)", ""},
        {"letter", withKey(1, "A", 2), "Capture desktop", "Ctrl+A", "Capture active window (Alt+PrintScrn)", ""},
        {"letter, delay 5", withKey(1, "A", 2, 5), "Capture desktop in 5s", "Ctrl+A",
         "Capture active window in 5s (Alt+PrintScrn)", ""},
        {"window letter", withKey(2, "W", 5), "Capture desktop (PrintScrn)", "", "Capture active window",
         "Alt+Shift+W"},
        // A stored name that is no capital still counts as a letter key, but
        // gives no shortcut.
        {"lower case", withKey(2, "w", 1, 12), "Capture desktop in 12s (PrintScrn)", "", "Capture active window in 12s",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const HotKeyMenuTexts t = HotKeyCaptions(c.settings);
        EXPECT_EQ(t.catchScreenCaption, c.catchScreen);
        EXPECT_EQ(t.catchScreenShortcut, c.catchShortcut);
        EXPECT_EQ(t.captureCaption, c.capture);
        EXPECT_EQ(t.captureShortcut, c.captureShortcut);
    }
}

TEST(HotKeyText, ShortcutsOfTheOtherItems)
{
    HotKeyMenuTexts t = HotKeyCaptions(Settings{});
    EXPECT_EQ(t.sendShortcut, "Ctrl+F");
    EXPECT_EQ(t.optionsShortcut, "Ctrl+O");
    EXPECT_EQ(t.closeShortcut, "Ctrl+X");

    // Key 5 with modifiers 6 gives "Ctrl+Shift+O", so 2 is Ctrl and 4 is Shift.
    t = HotKeyCaptions(withKey(5, "O", 6));
    EXPECT_EQ(t.optionsShortcut, "Ctrl+Shift+O");

    struct Case {
        int modifiers;
        const char *text;
    };
    // Bit 1 is Alt, 2 Ctrl, 4 Shift, written in the order Ctrl, Alt, Shift; each text must also
    // round-trip through QKeySequence's portable form.
    const Case cases[] = {
        {0, "Q"},          {1, "Alt+Q"}, {2, "Ctrl+Q"}, {4, "Shift+Q"}, {7, "Ctrl+Alt+Shift+Q"},
        {8 | 2, "Ctrl+Q"}, // bits the settings do not know are left out
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hotKeyShortcutText(6, "Q", c.modifiers), c.text);
        EXPECT_EQ(shortcutSequence(c.text).toString(QKeySequence::PortableText), c.text);
    }
    // A PrintScrn key and an empty name both give no shortcut text.
    EXPECT_EQ(hotKeyShortcutText(1, "PrintScrn", 1), "");
    EXPECT_EQ(hotKeyShortcutText(6, "", 2), "");
    EXPECT_TRUE(shortcutSequence({}).isEmpty());
}

TEST(HotKeyText, RegistrationTable)
{
    // Each record is key number, id, key code and modifiers; key 4 is absent because hunterHotKey
    // registers it separately.
    const QVector<HotKeyRegistration> defaults{
        {1, 1001, 44, 0}, {2, 1002, 44, 1}, {3, 1005, 'F', 2}, {5, 1003, 'O', 2}, {6, 1004, 'X', 2},
    };
    EXPECT_EQ(mainWindowHotKeys(Settings{}), defaults);

    // Print Screen ignores the stored modifiers at start.
    Settings s;
    // The stored modifiers of keys 1 and 2 are ignored while their names are the defaults.
    s.HotKeyModifiers[0] = 3;
    s.HotKeyModifiers[1] = 6;
    EXPECT_EQ(mainWindowHotKeys(s), defaults);

    s = withKey(1, "A", 2);
    s.HotKeyName[1] = QStringLiteral("B");
    s.HotKeyModifiers[1] = 6;
    QVector<HotKeyRegistration> keys = mainWindowHotKeys(s);
    EXPECT_EQ(keys[0], (HotKeyRegistration{1, 1001, 'A', 2}));
    EXPECT_EQ(keys[1], (HotKeyRegistration{2, 1002, 'B', 6}));

    // What cannot be a key registers nothing.
    EXPECT_EQ(hotKeyRegistration(3, "", 2).key, 0);
    // A lower-case letter or a digit gives key 0, meaning nothing is registered.
    EXPECT_EQ(hotKeyRegistration(3, "f", 2).key, 0);
    EXPECT_EQ(hotKeyRegistration(3, "7", 2).key, 0);
    // "PrintScrn" is a key name only for keys 1 and 2.
    EXPECT_EQ(hotKeyRegistration(3, "PrintScrn", 2).key, 'P');
    // The Options dialog registers Print Screen with the modifiers it stores.
    EXPECT_EQ(hotKeyRegistration(1, "PrintScrn", 4), (HotKeyRegistration{1, 1001, 44, 4}));
    // Modifier bit 8 is dropped and Alt kept, leaving 1.
    EXPECT_EQ(hotKeyRegistration(5, "O", 8 | 1).modifiers, 1u);

    EXPECT_EQ(hunterHotKey(Settings{}), (HotKeyRegistration{4, 1006, 'H', 2}));
}

TEST(HotKeyText, HunterRefusalMessage)
{
    // Indexed by modifier value; prefixes run Alt, Ctrl, Shift, unlike the shortcut texts, which
    // run Ctrl, Alt, Shift.
    const char *const prefixes[] = {"",       "Alt+",       "Ctrl+",       "Alt+Ctrl+",
                                    "Shift+", "Alt+Shift+", "Ctrl+Shift+", "Alt+Ctrl+Shift+"};
    const QString rest = QStringLiteral(
        " hot key was not registered in system. Try set another one via the Options item.");
    for (int modifiers = 0; modifiers <= 7; ++modifiers) {
        SCOPED_TRACE(modifiers);
        EXPECT_EQ(hunterHotKeyRefusalMessage(withKey(4, "F", modifiers)), prefixes[modifiers] + QString("F") + rest);
    }
    // Modifiers 9 give no prefix at all, while hotKeyRegistration keeps the Alt bit of 8 | 1.
    EXPECT_EQ(hunterHotKeyRefusalMessage(withKey(4, "F", 9)), "F" + rest);
    EXPECT_EQ(hunterHotKeyRefusalMessage(withKey(4, "", 2)), "Ctrl+" + rest);
}
