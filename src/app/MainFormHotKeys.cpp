#include "app/MainForm.h"
#include "app/MenuText.h"

#include <QAction>

namespace orvex {

namespace {

QString modifierText(unsigned mods)
{
    QString s;
    if (mods & HotKeyMod::Control)
        s += QStringLiteral("Ctrl+");
    if (mods & HotKeyMod::Shift)
        s += QStringLiteral("Shift+");
    if (mods & HotKeyMod::Alt)
        s += QStringLiteral("Alt+");
    return s;
}

bool isPrintScreen(const QString &name)
{
    return name == QStringLiteral("PrintScrn");
}

int letterKey(const QString &name)
{
    return name.isEmpty() ? 0 : name.at(0).toUpper().unicode();
}

} // namespace

void TMainForm::HotKeyCaptions()
{
    const int n = settings.CaptureDelay;
    const QString delay = n > 0 ? QStringLiteral(" in ") + QString::number(n) + QStringLiteral("s") : QString();
    auto letterShortcut = [this](int i) {
        return modifierText(static_cast<unsigned>(settings.HotKeyModifiers[i])) + settings.HotKeyName[i].left(1);
    };
    if (isPrintScreen(settings.HotKeyName[0])) {
        setMenuCaption(CatchScreen, QStringLiteral("Capture desktop") + delay + QStringLiteral(" (PrintScrn)"));
        setMenuShortcutText(CatchScreen, {});
    } else {
        setMenuCaption(CatchScreen, QStringLiteral("Capture desktop") + delay);
        setMenuShortcutText(CatchScreen, letterShortcut(0));
    }
    if (isPrintScreen(settings.HotKeyName[1])) {
        setMenuCaption(Capture, QStringLiteral("Capture active window") + delay + QStringLiteral(" (Alt+PrintScrn)"));
        setMenuShortcutText(Capture, {});
    } else {
        setMenuCaption(Capture, QStringLiteral("Capture active window") + delay);
        setMenuShortcutText(Capture, letterShortcut(1));
    }
    setMenuShortcutText(SendItem, letterShortcut(2));
    setMenuShortcutText(OptionsItem1, letterShortcut(4));
    setMenuShortcutText(OptionsItem2, letterShortcut(4));
    setMenuShortcutText(CloseItem1, letterShortcut(5));
    setMenuShortcutText(CloseItem2, letterShortcut(5));
}

void TMainForm::RegisterHotKeys()
{
    GlobalHotKeys &keys = *m_platform.hotKeys;
    auto mods = [this](int i) { return static_cast<unsigned>(settings.HotKeyModifiers[i]) & 7u; };
    if (isPrintScreen(settings.HotKeyName[0]))
        keys.registerKey(HotKeyId::CaptureDesktop, VkSnapshot, 0);
    else
        keys.registerKey(HotKeyId::CaptureDesktop, letterKey(settings.HotKeyName[0]), mods(0));
    if (isPrintScreen(settings.HotKeyName[1]))
        keys.registerKey(HotKeyId::CaptureWindow, VkSnapshot, HotKeyMod::Alt);
    else
        keys.registerKey(HotKeyId::CaptureWindow, letterKey(settings.HotKeyName[1]), mods(1));
    keys.registerKey(HotKeyId::SendToFile, letterKey(settings.HotKeyName[2]), mods(2));
    keys.registerKey(HotKeyId::Options, letterKey(settings.HotKeyName[4]), mods(4));
    keys.registerKey(HotKeyId::Exit, letterKey(settings.HotKeyName[5]), mods(5));
}

void TMainForm::UnregisterHotKeys()
{
    for (int id = HotKeyId::CaptureDesktop; id <= HotKeyId::SendToFile; ++id)
        m_platform.hotKeys->unregisterKey(id);
}

} // namespace orvex
