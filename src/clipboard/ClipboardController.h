#pragma once

#include "base/Command.h"

#include <QImage>
#include <QObject>

#include <optional>

class QClipboard;

namespace orvex {

// What the clipboard asks of the main window.
class ClipboardShell {
public:
    virtual ~ClipboardShell() = default;
    // Arms the pasted picture for placing on the capture.
    virtual void armPastedPicture(const QImage &picture) = 0;
    // Whether a picture is on the clipboard changed (the paste items).
    virtual void commandsChanged() = 0;
};

// "Copy to clipboard" and "Paste from clipboard".  The system clipboard is
// asked when it changes, never at every refresh: asking it may mean a round
// trip to another program.
class ClipboardController : public QObject {
    Q_OBJECT
public:
    ClipboardController(ClipboardShell &shell, QClipboard *clipboard);

    // Paste from clipboard (both menus, Ctrl+V).
    void registerCommands(CommandRegistry &commands);

    // A picture is on the clipboard (as last seen).
    // Asked of the clipboard's owner (another program) the first time it
    // matters, then kept up to date.
    bool hasPicture() const
    {
        if (!m_hasPicture)
            m_hasPicture = askClipboard();
        return *m_hasPicture;
    }
    // Asks the clipboard again (the tray asks on every click).
    void refresh();

    // Copy: the picture goes to the clipboard; other programs get it as
    // PNG, BMP and the other image types the clipboard offers.
    void copy(const QImage &picture);
    // Paste: the clipboard's picture is armed for placing; without one, the
    // paste items are disabled and nothing else happens.
    void ItemPasteClick();

private:
    bool askClipboard() const;

    ClipboardShell &m_shell;
    QClipboard *m_clipboard;
    mutable std::optional<bool> m_hasPicture;
};

} // namespace orvex
