// Copy and Paste through the offscreen clipboard, with the main window's
// side played by a recording shell.

#include "app/CommandState.h"
#include "clipboard/ClipboardController.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

class RecordingShell : public ClipboardShell {
public:
    QVector<QImage> armed;
    int changes = 0;

    void armPastedPicture(const QImage &picture) override { armed << picture; }
    void commandsChanged() override { ++changes; }
};

QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 20, y * 20, 90));
    return img;
}

// The paste items as the command state gives them with a capture shown.
bool pasteItemsEnabled(const ClipboardController &c)
{
    CommandInputs in = CommandPhases::desktopView();
    in.clipboardHasPicture = c.hasPicture();
    const CommandState s = commandState(in);
    return s.isEnabled(MenuItem::ItemPaste) && s.isEnabled(MenuItem::ItemPaste2);
}

} // namespace

TEST(ClipboardController, CopyPutsThePictureOnTheClipboardAndEnablesPaste)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("words"));
    RecordingShell shell;
    ClipboardController c(shell, clipboard);
    EXPECT_FALSE(c.hasPicture());
    EXPECT_FALSE(pasteItemsEnabled(c));

    const QImage selection = pattern(7, 5);
    c.copy(selection);
    EXPECT_TRUE(c.hasPicture());
    EXPECT_TRUE(pasteItemsEnabled(c));
    EXPECT_GE(shell.changes, 1);
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), selection);

    // Paste arms exactly that picture.
    c.ItemPasteClick();
    ASSERT_EQ(shell.armed.size(), 1);
    EXPECT_EQ(shell.armed[0].convertToFormat(QImage::Format_RGB32), selection);

    // Nothing to copy: the clipboard keeps what it had.
    c.copy(QImage());
    EXPECT_TRUE(c.hasPicture());
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), selection);
}

TEST(ClipboardController, TextFromAnotherProgramDisablesPasteAndPastesNothing)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setImage(pattern(3, 3));
    RecordingShell shell;
    ClipboardController c(shell, clipboard);
    EXPECT_TRUE(c.hasPicture());

    const int before = shell.changes;
    clipboard->setText(QStringLiteral("only text"));
    EXPECT_FALSE(c.hasPicture()) << "the change is seen when it happens";
    EXPECT_GT(shell.changes, before);
    EXPECT_FALSE(pasteItemsEnabled(c));
    c.ItemPasteClick();
    EXPECT_TRUE(shell.armed.isEmpty());

    // A PNG put there as bytes, as other programs offer it, counts.
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    pattern(4, 2).save(&b, "PNG");
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    clipboard->setMimeData(data);
    EXPECT_TRUE(c.hasPicture());
    c.ItemPasteClick();
    ASSERT_EQ(shell.armed.size(), 1);
    EXPECT_EQ(shell.armed[0].convertToFormat(QImage::Format_RGB32), pattern(4, 2));
}
