#include "clipboard/ClipboardController.h"

#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QMimeData>

namespace orvex {

namespace {

// Other programs offer a picture under its image type ("image/png",
// "image/bmp", ...); Qt's own picture comes as an image already.
bool offersPicture(const QMimeData *data)
{
    if (!data)
        return false;
    if (data->hasImage())
        return true;
    for (const QString &format : data->formats())
        if (format.startsWith(QLatin1String("image/")))
            return true;
    return false;
}

QImage pictureOf(const QClipboard &clipboard)
{
    const QMimeData *data = clipboard.mimeData();
    if (!offersPicture(data))
        return {};
    QImage picture = clipboard.image();
    if (!picture.isNull())
        return picture;
    for (const QString &format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QByteArray bytes = data->data(format);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // The reader's own allocation limit bounds what a hostile offer can
        // make us allocate.
        if (reader.read(&picture))
            return picture;
    }
    return {};
}

} // namespace

ClipboardController::ClipboardController(ClipboardShell &shell, QClipboard *clipboard)
    : m_shell(shell), m_clipboard(clipboard)
{
    connect(m_clipboard, &QClipboard::dataChanged, this, [this] {
        m_hasPicture = askClipboard();
        m_shell.commandsChanged();
    });
}

bool ClipboardController::askClipboard() const
{
    return offersPicture(m_clipboard->mimeData());
}

void ClipboardController::refresh()
{
    m_hasPicture = askClipboard();
}

void ClipboardController::registerCommands(CommandRegistry &commands)
{
    commands.add(Command::Paste, [this] { ItemPasteClick(); });
}

void ClipboardController::copy(const QImage &picture)
{
    if (picture.isNull())
        return;
    // Qt keeps its own copy and serves it to other programs for as long as
    // this program owns the clipboard, also after the view is closed.
    m_clipboard->setImage(picture);
    m_hasPicture = askClipboard();
    m_shell.commandsChanged();
}

void ClipboardController::ItemPasteClick()
{
    const QImage picture = pictureOf(*m_clipboard);
    if (picture.isNull()) {
        m_hasPicture = false;
        m_shell.commandsChanged();
        return;
    }
    m_shell.armPastedPicture(picture);
}

} // namespace orvex
