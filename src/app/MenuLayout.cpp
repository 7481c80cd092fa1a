#include "app/MenuLayout.h"

namespace orvex {

QVector<bool> separatorVisibility(const QVector<MenuEntry> &entries)
{
    QVector<bool> shown(entries.size(), false);
    int pending = -1;           // a separator waiting for a visible item after it
    bool itemSinceLast = false; // a visible item since the last shown separator (or the top)
    for (int i = 0; i < entries.size(); ++i) {
        const MenuEntry &e = entries[i];
        if (e.separator) {
            if (itemSinceLast && pending < 0)
                pending = i;
            continue;
        }
        if (!e.visible)
            continue;
        if (pending >= 0) {
            shown[pending] = true;
            pending = -1;
        }
        itemSinceLast = true;
        shown[i] = true;
    }
    // Report separators only; items keep their own visibility.
    QVector<bool> out(entries.size(), false);
    for (int i = 0; i < entries.size(); ++i)
        out[i] = entries[i].separator ? shown[i] : entries[i].visible;
    return out;
}

} // namespace orvex
