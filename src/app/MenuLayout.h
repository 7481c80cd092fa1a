#pragma once

#include <QVector>

namespace orvex {

struct MenuEntry {
    bool separator = false;
    bool visible = true; // for items: shown; ignored for separators
};

// Which separators to show: none at the top or bottom of the menu and none
// right after another shown separator, counting only shown items.
QVector<bool> separatorVisibility(const QVector<MenuEntry> &entries);

} // namespace orvex
