/*
 * Turns the settings before and after OK into a plan of what changed, then runs that plan through
 * the host in a fixed order.
 */
#include "options/OptionsApply.h"

#include "options/OptionsHost.h"

namespace orvex {

OptionsApplyPlan planOptionsApply(const Settings &before, const Settings &after)
{
    OptionsApplyPlan p;
    // Switching undo off resets the history even when the depth is unchanged.
    p.resetHistory = !after.UndoOn || after.UndoLevels != before.UndoLevels;
    // Hot key n lives at index n - 1; a change to its modifiers alone still lists it.
    for (int n = 1; n <= 6; ++n)
        if (after.HotKeyName[n - 1] != before.HotKeyName[n - 1] ||
            after.HotKeyModifiers[n - 1] != before.HotKeyModifiers[n - 1])
            p.hotKeys << n;
    p.framePen = after.FrameColor != before.FrameColor || after.FrameWidth != before.FrameWidth ||
                 after.FrameStyle != before.FrameStyle;
    p.background = after.BackgroundColor != before.BackgroundColor;
    p.textWidth = after.TextWidth != before.TextWidth;
    // Reloads whenever the custom cursor is in use, whether or not any cursor setting changed.
    p.reloadCursor = after.CustomCursor && after.WithCursor;
    return p;
}

void applyOptions(OptionsHost &host, const OptionsApplyPlan &plan, const Settings &after)
{
    host.setHistoryOptions(after.UndoOn, after.UndoLevels, plan.resetHistory);
    // Also with no key changed: a key refused earlier may be free by now.
    host.replaceHotKeys(plan.hotKeys);
    if (plan.textWidth)
        host.setTextFieldWidth(after.TextWidth);
    if (plan.applyMenus)
        host.applyMenus();
    if (plan.framePen)
        host.setFramePen(after.FrameColor, after.FrameWidth, after.FrameStyle);
    if (plan.background)
        host.setBackgroundColour(after.BackgroundColor);
    if (plan.reloadCursor)
        host.loadCaptureCursor(after.CursorFile);
    host.focusTextField();
}

} // namespace orvex
