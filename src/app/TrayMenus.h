#pragma once

#include "app/CommandState.h"
#include "app/HotKeyText.h"

#include <QIcon>
#include <QObject>
#include <array>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace orvex {

// The tray icon and both popup menus, built from the menu table.  Which
// items are enabled and shown comes in one CommandState; a chosen item goes
// out as its Command.
class TrayMenus : public QObject {
    Q_OBJECT
public:
    explicit TrayMenus(QWidget *owner);

    QMenu *PopupMenu1 = nullptr; // general (tray)
    QMenu *PopupMenu2 = nullptr; // capture view
    QAction *action(MenuItem item) const { return m_actions[std::size_t(item)]; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    // Enabled and shown items, separators tidied: the one place menus change.
    void apply(const CommandState &state);
    void setSaveCaption(const QString &caption);
    void setHotKeyTexts(const HotKeyMenuTexts &texts);
    // An item this desktop cannot offer says why when the pointer rests on
    // it (it stays disabled through the command state).
    void setUnavailableReason(MenuItem item, const QString &reason);

    void setTrayIcon(const QIcon &icon);
    QIcon applicationIcon() const { return m_appIcon; }
    QIcon busyIcon() const { return m_busyIcon; }
    void showCountdown(int seconds);

signals:
    void triggered(orvex::Command command, orvex::MenuItem item);
    // A menu is about to open (captions follow the selection).
    void aboutToShow();

private:
    void updateSeparators(QMenu *menu);

    std::array<QAction *, kMenuItemCount> m_actions{};
    QSystemTrayIcon *m_tray = nullptr;
    QIcon m_appIcon;
    QIcon m_busyIcon;
    QImage m_countdownBase;
};

} // namespace orvex
