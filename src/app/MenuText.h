#pragma once

#include <QAction>
#include <QString>

namespace orvex {

// Menu items show a shortcut text without owning the shortcut: the keys are
// handled by the key-release filter and the global hot keys, never by the
// menu.  Qt draws the part after a tab right-aligned as the shortcut column.

inline QString menuCaption(const QAction *a)
{
    return a->property("orvexCaption").toString();
}

inline QString menuShortcutText(const QAction *a)
{
    return a->property("orvexShortcut").toString();
}

inline void updateMenuText(QAction *a)
{
    const QString shortcut = menuShortcutText(a);
    a->setText(shortcut.isEmpty() ? menuCaption(a) : menuCaption(a) + QLatin1Char('\t') + shortcut);
}

inline void setMenuCaption(QAction *a, const QString &caption)
{
    a->setProperty("orvexCaption", caption);
    updateMenuText(a);
}

inline void setMenuShortcutText(QAction *a, const QString &shortcut)
{
    a->setProperty("orvexShortcut", shortcut);
    updateMenuText(a);
}

} // namespace orvex
