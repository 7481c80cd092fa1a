/*
 * Drives the main form through desktop, delayed and window captures, the capture view's selection
 * and undo history, and sending or saving to files, against a fake platform whose screen,
 * registry, cursor and sound each test sets up. CaptureFixture writes every setting into the fake
 * registry before it builds TMainForm, then attaches an editor window through setWindows. Its
 * destructor undoes any capture, window pick or countdown still open. A save dialog runs modally
 * and blocks its caller, so answerSaveDialog must be started before the call that opens it; a
 * polling timer then answers the dialog from inside its event loop.
 */
#include "app/MainForm.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "platform/fake/FakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// A screen whose every pixel is different, so that any shift or mirror shows.
QImage patternScreen(int w, int h)
{
    // RGB32 makes every pixel opaque, so pixel() results compare directly with qRgb values in the
    // tests.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Writes rows through scanLine, one 32-bit QRgb per pixel, rather than calling setPixel
        // for each one.
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF);
    }
    return img;
}

// Members are destroyed in reverse order, so editor and form go before the fake platform they were
// built on, and the temporary directory goes last.
struct CaptureFixture {
    // The save path points into this directory, so files the tests write are removed with the
    // fixture.
    QTemporaryDir dir;
    FakePlatform fake = makeFakePlatform();
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TEditorForm> editor;

    explicit CaptureFixture(std::uint32_t flags = SettingsBits::Default, int delay = 0)
    {
        // The screen is 320 x 240 but the work area is 320 x 220, so a capture's height shows
        // whether the taskbar strip was included.
        fake.screen->screen = patternScreen(320, 240);
        fake.screen->work = QRect(0, 0, 320, 220);
        fake.registry->exists = true;
        // TMainForm reads these values when it is constructed, so all of them must be written
        // before the form is made.
        fake.registry->writeDword(QStringLiteral("Menu"), MenuDefault);
        fake.registry->writeDword(QStringLiteral("Settings"), flags);
        fake.registry->writeDword(QStringLiteral("Delay"), std::uint32_t(delay));
        fake.registry->writeDword(QStringLiteral("Size Undo"), 10);
        // Cursor hot spot (2, 4), used by the mirrored cursor test.
        fake.registry->writeDword(QStringLiteral("Xhotspot"), 2);
        fake.registry->writeDword(QStringLiteral("Yhotspot"), 4);
        fake.registry->writeDword(QStringLiteral("Size of rectangle"), 1);
        fake.registry->writeDword(QStringLiteral("Color rectangle"), 0x0000FF);
        // The trailing "/" lets the form join the path directly onto the file name "Screenshot".
        fake.registry->writeString(QStringLiteral("Path for file"), dir.path().toUtf8() + "/");
        fake.registry->writeString(QStringLiteral("Name for file"), "Screenshot");
        // Left 10, Top 10, Right 110, Bottom 60 give the 100 x 50 area that the send tests expect,
        // copied from (10, 10).
        fake.registry->writeDword(QStringLiteral("Right point"), 110);
        fake.registry->writeDword(QStringLiteral("Left point"), 10);
        fake.registry->writeDword(QStringLiteral("Top point"), 10);
        fake.registry->writeDword(QStringLiteral("Bottom point"), 60);
        // An empty argument list means no command-line action.
        form = std::make_unique<TMainForm>(fake.platform, QStringList{});
        editor = std::make_unique<TEditorForm>();
        AppWindows w;
        w.EditorForm = editor.get();
        form->setWindows(w);
    }
    ~CaptureFixture()
    {
        // Undoes only when something is open, so a form left idle by its test is not touched.
        if (form->CaptureShown || form->WindowPickMode || form->CountdownRunning)
            form->UndoClick();
    }
};

// Answers the next "Save As" dialog: notes the name its file-name box opens
// with, then saves under `name`, or cancels when `name` is empty.
void answerSaveDialog(QString &shown, const QString &name)
{
    // The timer has no parent. It deletes itself with deleteLater once it has found the dialog.
    auto *timer = new QTimer;
    // The dialog's exec blocks the test, so this timer fires inside the dialog's own event loop
    // every 10 ms until the dialog appears.
    timer->setInterval(10);
    // shown is captured by reference. This is sound because the call that opens the dialog does
    // not return until the dialog is closed.
    QObject::connect(timer, &QTimer::timeout, [timer, &shown, name] {
        // Until a QFileDialog is the active modal widget, the lambda returns and keeps polling.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // If the line edit is not found, a marker text is recorded and the dialog is rejected.
        shown = box ? box->text() : QStringLiteral("(no file-name box)");
        if (name.isEmpty() || !box) {
            dialog->reject();
            return;
        }
        box->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start();
}

} // namespace

// A capture with no delay copies the work area, plays the sound once and records one undo
// snapshot.
TEST(DesktopCapture, CopiesTheWorkAreaIntoBothPicturesAndShowsTheView)
{
    CaptureFixture f;
    f.form->CatchScreenClick();
    ASSERT_TRUE(f.form->CaptureShown);
    EXPECT_EQ(f.form->CaptureImage.size(), QSize(320, 220));
    EXPECT_EQ(f.form->CaptureImage, f.fake.screen->screen.copy(0, 0, 320, 220));
    EXPECT_EQ(f.form->OriginalImage, f.form->CaptureImage);
    EXPECT_EQ(f.form->History.undoCount(), 1);
    EXPECT_EQ(f.fake.sound->plays, 1);
    EXPECT_TRUE(f.form->isVisible());
    EXPECT_TRUE(f.editor->isVisible());
    EXPECT_EQ(f.editor->statusText(), QStringLiteral("320 x 220"));
    // While a capture is shown, the tray uses the second context menu and the capture and send
    // items are disabled.
    EXPECT_EQ(f.form->currentContextMenu(), f.form->PopupMenu2);
    EXPECT_FALSE(f.form->CatchScreen->isEnabled());
    EXPECT_FALSE(f.form->SendItem->isEnabled());
    EXPECT_TRUE(f.form->SaveItem1->isEnabled());
    EXPECT_TRUE(f.form->UndoItem1->isEnabled());
    // The whole picture is the selection.
    EXPECT_EQ(f.form->CopySelection(), f.form->CaptureImage);
}

// With WithTaskBar the full 240-pixel height is taken instead of the 220-pixel work area.
TEST(DesktopCapture, TaskbarIncludedGivesTheFullScreenHeight)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::WithTaskBar);
    f.form->CatchScreenClick();
    EXPECT_EQ(f.form->CaptureImage.size(), QSize(320, 240));
}

// FlipMode 1 mirrors left to right. The cursor is drawn after the flip, at the pointer's
// unmirrored position less the hot spot.
TEST(DesktopCapture, MirrorsButDrawsTheCursorWhereThePointerWas)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::WithCursor);
    QImage arrow(8, 8, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(qRgb(255, 0, 255));
    f.fake.cursor->cursor = CursorPicture{arrow, QPoint(0, 0)};
    f.fake.cursor->pos = QPoint(40, 30);
    f.form->FlipMode = 1;
    f.form->CatchScreenClick();
    const QImage &img = f.form->CaptureImage;
    // Settings hot spot (2, 4): the picture's corner sits at (38, 26).
    EXPECT_EQ(img.pixel(38, 26), qRgb(255, 0, 255));
    // The 8 x 8 picture covers x 38..45 and y 26..33, so (45, 33) is its last pixel and (46, 34)
    // lies outside it.
    EXPECT_EQ(img.pixel(45, 33), qRgb(255, 0, 255));
    EXPECT_NE(img.pixel(46, 34), qRgb(255, 0, 255));
    // Elsewhere the picture is mirrored left to right.
    EXPECT_EQ(img.pixel(0, 100), f.fake.screen->screen.pixel(319, 100));
    EXPECT_EQ(img.pixel(200, 5), f.fake.screen->screen.pixel(119, 5));
    // The original picture keeps both the flip and the cursor, so Clear All would restore them
    // too.
    EXPECT_EQ(f.form->OriginalImage, img);
}

// Delay 3 starts a countdown with the form hidden, and no screen grab happens until the countdown
// ends.
TEST(DesktopCapture, CountdownShowsTheSecondsAndUndoCancelsIt)
{
    CaptureFixture f(SettingsBits::Default, 3);
    f.form->CatchScreenClick();
    EXPECT_TRUE(f.form->CountdownRunning);
    EXPECT_TRUE(f.form->CaptureTimer->isActive());
    EXPECT_TRUE(f.form->UndoItem1->isEnabled());
    EXPECT_FALSE(f.form->isVisible());
    // Two ticks out of three leave the countdown running without a grab.
    f.form->CountdownTick();
    f.form->CountdownTick();
    EXPECT_EQ(f.fake.screen->grabCalls, 0);
    // Undo during a countdown stops the timer and makes capturing available again.
    f.form->UndoClick();
    EXPECT_FALSE(f.form->CountdownRunning);
    EXPECT_FALSE(f.form->CaptureShown);
    EXPECT_FALSE(f.form->CaptureTimer->isActive());
    EXPECT_TRUE(f.form->CatchScreen->isEnabled());
    EXPECT_EQ(f.fake.screen->grabCalls, 0);

    // A later delayed capture of the desktop runs to its end.
    f.form->CatchScreenClick();
    // The third tick ends the countdown and grabs the screen exactly once.
    for (int i = 0; i < 3; ++i)
        f.form->CountdownTick();
    EXPECT_FALSE(f.form->CountdownRunning);
    EXPECT_TRUE(f.form->CaptureShown);
    EXPECT_EQ(f.fake.screen->grabCalls, 1);
    // After the run, CountdownValue is back at 3, the Delay setting.
    EXPECT_EQ(f.form->CountdownValue, 3);
}

// Undo after a capture empties the history, hides both windows and restores the idle tray menu.
TEST(DesktopCapture, UndoCaptureReturnsToIdle)
{
    CaptureFixture f;
    f.form->CatchScreenClick();
    f.form->UndoClick();
    EXPECT_FALSE(f.form->CaptureShown);
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_FALSE(f.editor->isVisible());
    EXPECT_EQ(f.form->History.undoCount(), 0);
    EXPECT_EQ(f.form->currentContextMenu(), f.form->PopupMenu1);
    EXPECT_TRUE(f.form->CatchScreen->isEnabled());
    EXPECT_FALSE(f.form->UndoItem1->isEnabled());
    EXPECT_FALSE(f.form->SaveItem1->isEnabled());
    // From idle it only resets the menus.
    f.form->UndoClick();
    EXPECT_TRUE(f.form->CatchScreen->isEnabled());
}

// Dragging from (20, 30) to (120, 80) gives rect (21, 31, 99, 49): the start moves in by one
// pixel, and the size is 120 - 21 = 99 by 80 - 31 = 49.
TEST(CaptureView, RubberBandSelectsAPartAndTheEllipseCutsIt)
{
    CaptureFixture f;
    f.form->CatchScreenClick();
    f.editor->pressShapeButton(TEditorForm::Shape::Ellipse);
    TScreenPaint *view = f.form->ScreenPaint;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    // The intermediate move only feeds the rubber band; the release point alone sets the far
    // corner.
    QTest::mouseMove(view, QPoint(80, 60));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(120, 80));
    const Selection &s = f.form->View.selection;
    EXPECT_TRUE(s.PartSelected);
    EXPECT_EQ(s.rect(), QRect(21, 31, 99, 49));
    const QImage part = f.form->CopySelection();
    ASSERT_EQ(part.size(), QSize(99, 49));
    // The centre comes from the picture, the corners keep the new bitmap's fill.
    EXPECT_EQ(part.pixel(49, 24), f.form->CaptureImage.pixel(21 + 49, 31 + 24));
    // Corners lie outside the ellipse and keep opaque white.
    EXPECT_EQ(part.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(part.pixel(98, 48), 0xFFFFFFFFu);

    // A click without movement selects the whole picture again.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(f.form->View.selection.PartSelected);
    // A whole-picture selection spans the full 320 x 220 capture.
    EXPECT_EQ(f.form->View.selection.rect(), QRect(0, 0, 320, 220));
}

// Clear All restores the original picture and pushes a snapshot, giving 2: one from the capture
// and one from the clear.
TEST(CaptureView, ClearAllUndoAndRedoStepThroughTheHistory)
{
    CaptureFixture f;
    f.form->CatchScreenClick();
    const QImage before = f.form->CaptureImage;
    // Change the picture by hand, then restore it: one snapshot.
    f.form->CaptureImage.fill(Qt::black);
    f.form->ButClearAllClick();
    EXPECT_EQ(f.form->CaptureImage, before);
    EXPECT_EQ(f.form->History.undoCount(), 2);
    EXPECT_TRUE(f.editor->ButUndo->isEnabled());
    // Undo moves one snapshot to the redo side, which enables the Redo button.
    f.form->ButUndoClick();
    EXPECT_EQ(f.form->History.redoCount(), 1);
    EXPECT_TRUE(f.editor->ButRedo->isEnabled());
    // Redo brings the cleared state back and empties the redo side, which disables the button
    // again.
    f.form->ButRedoClick();
    EXPECT_EQ(f.form->CaptureImage, before);
    EXPECT_FALSE(f.editor->ButRedo->isEnabled());
}

// Window 7 is active and has two children. The pick lists all three windows and grabs the screen
// once.
TEST(WindowCapture, ListsTheWindowAndItsChildrenAndCentresIt)
{
    CaptureFixture f;
    f.fake.screen->active = 7;
    f.fake.screen->trees[7] = {{7, QStringLiteral("Frame"), QRect(30, 20, 100, 80)},
                               {8, QStringLiteral("XTerm"), QRect(35, 40, 90, 55)},
                               {9, QStringLiteral("Button"), QRect(40, 50, 10, 10)}};
    f.form->CaptureClick();
    ASSERT_TRUE(f.form->WindowPickMode);
    EXPECT_EQ(f.fake.screen->grabCalls, 1);
    ASSERT_EQ(f.form->WindowList.size(), 3);
    EXPECT_EQ(f.form->WindowList[0].ClassName, QStringLiteral("Frame"));
    // Bounds are relative to the frame's origin (30, 20), with right and bottom at width + 1 and
    // height + 1: 100 x 80 gives (0, 0, 101, 81).
    EXPECT_EQ(f.form->WindowList[0].Bounds, (WindowBounds{0, 0, 101, 81}));
    // The button at (40, 50) becomes (10, 30), with right 10 + 10 + 1 = 21 and bottom 30 + 10 + 1
    // = 41.
    EXPECT_EQ(f.form->WindowList[2].Bounds, (WindowBounds{10, 30, 21, 41}));
    EXPECT_EQ(f.form->CaptureImage.size(), QSize(101, 81));
    EXPECT_EQ(f.form->CaptureImage.pixel(0, 0), f.fake.screen->screen.pixel(30, 20));
    // Centred: X = (320 - 101) / 2, Y = (220 - 81) / 2.
    EXPECT_EQ(f.form->ScreenPaint->geometry(), QRect(109, 69, 101, 81));
    // Picking a window records no undo snapshot.
    EXPECT_EQ(f.form->History.undoCount(), 0);
    // The starting selection sits one pixel inside the 101 x 81 picture.
    EXPECT_EQ(f.form->View.selection.rect(), QRect(1, 1, 99, 79));
    f.form->UndoClick();
    EXPECT_TRUE(f.form->WindowList.isEmpty());
    EXPECT_FALSE(f.form->WindowPickMode);
}

// Quick saving writes the Left/Top/Right/Bottom area without asking. The second send takes the
// next free name, Screenshot1.bmp.
TEST(SendToFile, QuickSavingWritesTheMirroredPartUnderTheNextName)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::QuickSaving);
    int dialogs = 0;
    f.form->FormatOptionsDialog = [&](ImageFormat, const QImage &, int) {
        ++dialogs;
        return true;
    };
    // FlipMode 2 flips top to bottom, matching mirrored(false, true) below.
    f.form->FlipMode = 2;
    f.form->SendItemClick();
    f.form->SendItemClick();
    EXPECT_EQ(dialogs, 0) << "quick saving never asks";
    EXPECT_FALSE(f.form->SendInProgress);
    EXPECT_EQ(f.fake.sound->plays, 2);
    const QString first = f.dir.path() + QStringLiteral("/Screenshot.bmp");
    ASSERT_TRUE(QFile::exists(first));
    ASSERT_TRUE(QFile::exists(f.dir.path() + QStringLiteral("/Screenshot1.bmp")));
    // The BMP is read back and converted to RGB32 so it compares with the screen pixel for pixel.
    const QImage written = QImage(first).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(100, 50));
    const QImage expected = f.fake.screen->screen.copy(10, 10, 100, 50).mirrored(false, true);
    EXPECT_EQ(written, expected);
}

// Without quick saving, the format options dialog is asked for the default BMP format. It is shown
// the 100 x 50 area, and OpenDialogMarker is FormatOptions while it is open.
TEST(SendToFile, OptionDialogCancelWritesNothingButPlaysTheSound)
{
    CaptureFixture f;
    QVector<ImageFormat> asked;
    int marker = 0;
    f.form->FormatOptionsDialog = [&](ImageFormat format, const QImage &picture, int m) {
        asked << format;
        marker = f.form->OpenDialogMarker;
        EXPECT_EQ(picture.size(), QSize(100, 50));
        return false;
    };
    f.form->SendItemClick();
    EXPECT_EQ(asked, QVector<ImageFormat>{ImageFormat::Bmp});
    EXPECT_EQ(marker, DialogMarker::FormatOptions);
    // The marker is reset to None after the dialog returns, even when it was cancelled.
    EXPECT_EQ(f.form->OpenDialogMarker, DialogMarker::None);
    EXPECT_TRUE(QDir(f.dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(f.fake.sound->plays, 1);
}

// With SendActiveWindow, the active window's rectangle (50, 40, 60 x 30) is copied from the screen
// instead of the fixed area.
TEST(SendToFile, ActiveWindowIsWrittenWithItsFrame)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::QuickSaving | SettingsBits::SendActiveWindow);
    f.fake.screen->active = 3;
    f.fake.screen->trees[3] = {{3, QStringLiteral("Frame"), QRect(50, 40, 60, 30)}};
    f.form->SendItemClick();
    const QImage written =
        QImage(f.dir.path() + QStringLiteral("/Screenshot.bmp")).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written, f.fake.screen->screen.copy(50, 40, 60, 30));
}

// Each answer is set up before SaveItem2Click, because that call blocks in the modal dialog.
TEST(SaveDialog, ReopensWithTheNameAsItWasChosen)
{
    CaptureFixture f;
    f.form->FormatOptionsDialog = [](ImageFormat, const QImage &, int) { return true; };
    f.form->CatchScreenClick();
    QString shown;
    answerSaveDialog(shown, QStringLiteral("Shot.txt"));
    f.form->SaveItem2Click();
    ASSERT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("Shot.txt"))));
    // Cancelling the second dialog still records the name its box opened with, which is the name
    // chosen the first time, extension included.
    answerSaveDialog(shown, QString());
    f.form->SaveItem2Click();
    EXPECT_EQ(shown, QStringLiteral("Shot.txt"));
}

// The fixture's form is replaced by one built with arguments, so the editor has to be attached to
// it again.
TEST(SaveDialog, CommandLineTargetOpensWithTheBareName)
{
    QTemporaryDir dir;
    CaptureFixture f;
    f.form = std::make_unique<TMainForm>(f.fake.platform,
                                         QStringList{QStringLiteral("/c/s"), dir.filePath(QStringLiteral("pic.png"))});
    AppWindows w;
    w.EditorForm = f.editor.get();
    f.form->setWindows(w);
    f.form->FormatOptionsDialog = [](ImageFormat, const QImage &, int) { return true; };
    QString shown;
    answerSaveDialog(shown, QStringLiteral("pic"));
    // The command line opens the save dialog with "pic", the bare name, and sets DefaultFormat to
    // 3.
    f.form->RunCommandLine();
    EXPECT_EQ(shown, QStringLiteral("pic"));
    EXPECT_EQ(f.form->settings.DefaultFormat, 3);
    // Accepted as it stands, the name takes the PNG filter's extension.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pic.png")});
    QFile png(dir.filePath(QStringLiteral("pic.png")));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // By the PNG standard, a file starts with byte 0x89 followed by "PNG".
    EXPECT_TRUE(png.read(4) == QByteArray("\x89PNG"));
}

// The options dialog previews the selection's full rectangle, while the saved file is cut to the
// ellipse.
TEST(SaveDialog, OptionDialogPreviewsTheCaptureOverTheSelectionsRectangle)
{
    CaptureFixture f;
    f.form->CatchScreenClick();
    f.editor->pressShapeButton(TEditorForm::Shape::Ellipse);
    TScreenPaint *view = f.form->ScreenPaint;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QTest::mouseMove(view, QPoint(80, 60));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(120, 80));
    const QRect area = f.form->View.selection.rect();
    ASSERT_EQ(area, QRect(21, 31, 99, 49));
    QImage previewed;
    bool confirm = false;
    f.form->FormatOptionsDialog = [&](ImageFormat, const QImage &picture, int) {
        previewed = picture;
        return confirm;
    };
    QString shown;
    answerSaveDialog(shown, QStringLiteral("part.bmp"));
    f.form->SaveItem2Click();
    // The corners show the capture, not the fill outside the ellipse.
    EXPECT_EQ(previewed.convertToFormat(QImage::Format_RGB32), f.form->CaptureImage.copy(area));
    // A false answer from the options dialog means nothing is written.
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("part.bmp"))));

    // Confirmed, the file holds the selection cut to its shape.
    confirm = true;
    answerSaveDialog(shown, QStringLiteral("part.bmp"));
    f.form->SaveItem2Click();
    const QImage written = QImage(f.dir.filePath(QStringLiteral("part.bmp"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), area.size());
    EXPECT_EQ(written.pixel(49, 24), f.form->CaptureImage.pixel(21 + 49, 31 + 24));
    // The corner lies outside the ellipse, so it keeps the white fill.
    EXPECT_EQ(written.pixel(0, 0), 0xFFFFFFFFu);
}
