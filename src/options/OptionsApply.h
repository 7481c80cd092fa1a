#pragma once

#include "options/OptionValues.h"

#include <QVector>

namespace orvex {

class OptionsHost;

// What the rest of the program has to do after OK, from the values before
// and after.
struct OptionsApplyPlan {
    // Undo switched off, or its depth changed: the history starts again.
    // (The undo settings reach the history in any case.)
    bool resetHistory = false;
    // Hot keys (1..6, in that order) whose key or modifiers changed: they
    // give up their old combinations and take their new ones.
    QVector<int> hotKeys;
    // Always: the Save captions take their after-Options form and the menus
    // show the hot keys and the delay.
    bool applyMenus = true;
    bool framePen = false;
    bool background = false;
    bool textWidth = false;
    // The custom cursor is in use (its file may have changed on disk).
    bool reloadCursor = false;

    bool operator==(const OptionsApplyPlan &) const = default;
};

OptionsApplyPlan planOptionsApply(const Settings &before, const Settings &after);

// Runs the plan through the host, in the order of OK's steps: history, hot
// keys, then the text field's width, the menus, the frame pen, the background,
// the cursor and last the text field's focus.  The host's record already holds `after`.
void applyOptions(OptionsHost &host, const OptionsApplyPlan &plan, const Settings &after);

} // namespace orvex
