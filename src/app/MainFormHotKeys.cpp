/*
 * Keeps the menus' hot key texts and the system hot keys in line with the settings. Captions come
 * from a helper that turns the settings into text, and registering and removing keys goes through
 * the platform's hot key service.
 */
#include "app/HotKeyText.h"
#include "app/MainForm.h"
#include "app/MenuText.h"

#include <QAction>

namespace orvex {

// Both options items and both close items get the same shortcut text, one in each menu.
void TMainForm::HotKeyCaptions()
{
    const HotKeyMenuTexts t = orvex::HotKeyCaptions(settings);
    setMenuCaption(CatchScreen, t.catchScreenCaption);
    setMenuShortcutText(CatchScreen, t.catchScreenShortcut);
    setMenuCaption(Capture, t.captureCaption);
    setMenuShortcutText(Capture, t.captureShortcut);
    setMenuShortcutText(SendItem, t.sendShortcut);
    setMenuShortcutText(OptionsItem1, t.optionsShortcut);
    setMenuShortcutText(OptionsItem2, t.optionsShortcut);
    setMenuShortcutText(CloseItem1, t.closeShortcut);
    setMenuShortcutText(CloseItem2, t.closeShortcut);
}

void TMainForm::RegisterHotKeys()
{
    // A refused combination simply does not work; nothing is reported.
    for (const HotKeyRegistration &r : mainWindowHotKeys(settings))
        if (r.key != 0)
            m_platform.hotKeys->registerKey(r.id, r.key, r.modifiers);
}

void TMainForm::UnregisterHotKeys()
{
    // Removes every id from CaptureDesktop through SendToFile, registered or not, so it depends on
    // those ids being consecutive.
    for (int id = HotKeyId::CaptureDesktop; id <= HotKeyId::SendToFile; ++id)
        m_platform.hotKeys->unregisterKey(id);
}

} // namespace orvex
