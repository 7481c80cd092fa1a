/*
 * Builds the two tray popup menus from the menu table, along with the tray icon and its countdown
 * picture, and keeps one action per menu item so that command state can be applied later. Every
 * picture is wrapped in a deferred engine that reads its file only when first drawn. apply sets
 * each action's visibility and enabled state from a CommandState and then recomputes which
 * separators show. The caption and shortcut setters change text on existing actions, so they rely
 * on the constructor having filled m_actions. Triggering an action emits triggered with that row's
 * command and item.
 */
#include "app/TrayMenus.h"

#include "app/MenuLayout.h"
#include "app/MenuText.h"
#include "capture/CaptureEngine.h"

#include <QAction>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidget>

namespace orvex {

namespace {

// Indexed by a menu row's image number; a null entry has no file, so a row with that number keeps
// an empty icon.
const char *const kMenuImageFiles[18] = {
    ":/menu/00-desktop.svg",
    ":/menu/01-window.svg",
    ":/menu/02-hunter.svg",
    ":/menu/03-send.svg",
    ":/menu/04-undo.svg",
    ":/menu/05-save.svg",
    ":/menu/06-copy.svg",
    ":/menu/07-options.svg",
    ":/menu/08-editor.svg",
    ":/menu/09-help.svg",
    nullptr,
    ":/menu/11-about.svg",
    ":/menu/12-exit.svg",
    ":/menu/13-depository.svg",
    ":/menu/14-print.svg",
    ":/menu/15-mail.svg",
    nullptr,
    ":/menu/17-paste.svg",
};

// A menu picture read from its file the first time it is drawn.  Parsing
// every picture at start costs more than the rest of a quick command-line
// capture, and most runs never open a menu.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(QString path) : m_path(std::move(path)) {}

    // Each drawing call goes through icon(), which loads the real picture on first use, and
    // forwards to it.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Uses the pixmap overload that takes a scale, so the requested scale is kept.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("orvex-deferred"); }
    // A clone copies only the path, so it reads the file again on its own first draw.
    QIconEngine *clone() const override { return new DeferredIconEngine(m_path); }
    // Reporting non-null without reading the file lets an icon built on this engine pass null
    // checks before its first draw.
    bool isNull() override { return false; }

private:
    const QIcon &icon()
    {
        // Loads on the first call; if the load gives a null icon, every later call tries again.
        if (m_icon.isNull())
            m_icon = QIcon(m_path);
        return m_icon;
    }

    QString m_path;
    QIcon m_icon;
};

} // namespace

TrayMenus::TrayMenus(QWidget *owner) : QObject(owner)
{
    // Also the program's own picture: reading it loads the SVG icon plugin,
    // which a capture saved from the command line never draws.
    m_appIcon = QIcon(new DeferredIconEngine(QStringLiteral(":/orvex.svg")));
    m_busyIcon = QIcon(new DeferredIconEngine(QStringLiteral(":/busy.svg")));
    // Entries stay null icons where the file table has no path.
    QIcon images[18];
    for (int i = 0; i < 18; ++i)
        if (kMenuImageFiles[i])
            images[i] = QIcon(new DeferredIconEngine(QString::fromLatin1(kMenuImageFiles[i])));

    PopupMenu1 = new QMenu(owner);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(owner);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    for (const MenuItemRow &row : menuTable()) {
        QMenu *menu = row.menu == 1 ? PopupMenu1 : PopupMenu2;
        // A separator is added only once the menu has an entry, so none starts a menu; whether it
        // shows is decided later by updateSeparators.
        if (row.separatorBefore && !menu->isEmpty())
            menu->addSeparator();
        auto *a = new QAction(menu);
        a->setObjectName(QString::fromLatin1(row.name));
        // A negative image number means the action gets no icon.
        if (row.image >= 0)
            a->setIcon(images[row.image]);
        setMenuCaption(a, QString::fromLatin1(row.caption));
        setMenuShortcutText(a, QString::fromLatin1(row.shortcut));
        menu->addAction(a);
        // Indexed by the item's numeric value; apply walks this same array by index.
        m_actions[std::size_t(row.item)] = a;
        const Command command = row.command;
        const MenuItem item = row.item;
        // The command and item are captured by value, so each action reports its own row.
        connect(a, &QAction::triggered, this, [this, command, item] { emit triggered(command, item); });
    }
    for (QMenu *menu : {PopupMenu1, PopupMenu2})
        connect(menu, &QMenu::aboutToShow, this, &TrayMenus::aboutToShow);

    // Parented to this object, so the tray icon is deleted with the menus.
    m_tray = new QSystemTrayIcon(this);
    setTrayIcon(m_appIcon);
    m_tray->setToolTip(QStringLiteral("Tessaly v.3.6"));
}

void TrayMenus::apply(const CommandState &state)
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // state.visible and state.enabled are indexed like m_actions.
        m_actions[i]->setVisible(state.visible[i]);
        m_actions[i]->setEnabled(state.enabled[i]);
    }
    // Separators are recomputed after the items change, since hiding items can leave a separator
    // at an edge or beside another.
    updateSeparators(PopupMenu1);
    updateSeparators(PopupMenu2);
}

void TrayMenus::setUnavailableReason(MenuItem item, const QString &reason)
{
    QAction *a = action(item);
    a->setToolTip(reason);
    a->setStatusTip(reason);
    // Tool tips are switched on for the whole menu holding the item while its reason is non-empty,
    // and off again when an empty reason is set, which affects every item in that menu.
    if (auto *menu = qobject_cast<QMenu *>(a->parent()))
        menu->setToolTipsVisible(!reason.isEmpty());
}

void TrayMenus::updateSeparators(QMenu *menu)
{
    // Shows or hides separators so that none sits at an edge or beside another.
    const QList<QAction *> actions = menu->actions();
    QVector<MenuEntry> entries;
    for (QAction *a : actions)
        entries.append({a->isSeparator(), a->isSeparator() || a->isVisible()});
    const QVector<bool> shown = separatorVisibility(entries);
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->isSeparator())
            actions[i]->setVisible(shown[i]);
}

void TrayMenus::setSaveCaption(const QString &caption)
{
    setMenuCaption(action(MenuItem::SaveItem1), caption);
    setMenuCaption(action(MenuItem::SaveItem2), caption);
}

void TrayMenus::setHotKeyTexts(const HotKeyMenuTexts &t)
{
    setMenuCaption(action(MenuItem::CatchScreen), t.catchScreenCaption);
    setMenuShortcutText(action(MenuItem::CatchScreen), t.catchScreenShortcut);
    setMenuCaption(action(MenuItem::Capture), t.captureCaption);
    setMenuShortcutText(action(MenuItem::Capture), t.captureShortcut);
    setMenuShortcutText(action(MenuItem::SendItem), t.sendShortcut);
    setMenuShortcutText(action(MenuItem::OptionsItem1), t.optionsShortcut);
    setMenuShortcutText(action(MenuItem::OptionsItem2), t.optionsShortcut);
    setMenuShortcutText(action(MenuItem::CloseItem1), t.closeShortcut);
    setMenuShortcutText(action(MenuItem::CloseItem2), t.closeShortcut);
}

void TrayMenus::setTrayIcon(const QIcon &icon)
{
    m_tray->setIcon(icon);
}

void TrayMenus::showCountdown(int n)
{
    // The base picture is drawn once, on the first countdown, at 32 by 32 over a transparent fill;
    // later counts reuse it.
    if (m_countdownBase.isNull()) {
        m_countdownBase = QImage(32, 32, QImage::Format_ARGB32_Premultiplied);
        m_countdownBase.fill(Qt::transparent);
        QPainter p(&m_countdownBase);
        QIcon(QStringLiteral(":/countdown.svg")).paint(&p, m_countdownBase.rect());
    }
    // Each count builds a new icon from the base picture and n.
    setTrayIcon(QIcon(QPixmap::fromImage(countdownIconPicture(m_countdownBase, n))));
}

} // namespace orvex
