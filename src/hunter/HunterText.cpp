/*
 * Builds the Hunter window's text from the settings. hunterFinishKey turns the fourth stored hot
 * key into a key code, modifier bits and readable text, and the hunting caption and refusal
 * message put that text into their strings.
 */
#include "hunter/HunterText.h"

#include "base/GlobalHotKeys.h"
#include "base/Settings.h"

namespace orvex {

QString hunterModifierText(int modifiers)
{
    static const char *const kTexts[] = {"",       "Alt+",       "Ctrl+",       "Alt+Ctrl+",
                                         "Shift+", "Alt+Shift+", "Ctrl+Shift+", "Alt+Ctrl+Shift+"};
    // Only the sums 1 to 7 index the table. Zero, negative and larger values give an empty string,
    // and 6 gives "Ctrl+Shift+".
    return modifiers >= 1 && modifiers <= 7 ? QString::fromLatin1(kTexts[modifiers]) : QString();
}

HunterFinishKey hunterFinishKey(const Settings &settings)
{
    const QString &name = settings.HotKeyName[3];
    const int modifiers = settings.HotKeyModifiers[3];
    HunterFinishKey k;
    const QString letter = name.left(1);
    // The key code is set only for an uppercase ASCII letter; any other first character leaves key
    // at 0 but still shows in text. The name "H" with modifiers 3 gives "Alt+Ctrl+H".
    if (!letter.isEmpty() && letter.front() >= QLatin1Char('A') && letter.front() <= QLatin1Char('Z'))
        k.key = letter.front().unicode();
    k.modifiers = unsigned(modifiers) & (HotKeyMod::Alt | HotKeyMod::Control | HotKeyMod::Shift);
    k.text = hunterModifierText(modifiers) + letter;
    return k;
}

QString hunterCaption()
{
    return QStringLiteral("Hunter");
}

QString hunterCaptionHunting(const HunterFinishKey &key)
{
    return QStringLiteral("Hunter - to finish") + QLatin1Char(' ') + key.text;
}

QString hunterCaptionMouse()
{
    return QStringLiteral("Hunter - Up button to finish");
}

QString hunterRefusalMessage(const HunterFinishKey &key)
{
    return key.text +
           QStringLiteral(" hot key was not registered in system. Try set another one via the Options item.");
}

QString hunterSizeText(int width, int height)
{
    return QString::number(width) + QStringLiteral(" x ") + QString::number(height);
}

} // namespace orvex
