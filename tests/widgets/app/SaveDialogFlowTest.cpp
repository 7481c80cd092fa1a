/*
 * Drives the whole program through the real "Save As" dialog, saving into the harness's temporary
 * folder. The fixture stores a few settings before `start`, and each test can pass a command line.
 * `answerSaveDialog` is armed before the command that opens the dialog: it polls until a modal
 * `QFileDialog` is up, records the name its file-name box opened with, and then accepts a given
 * name or cancels. The tests check three things: the name offered on a second save, the bare name
 * offered for a command-line target, and the picture that the format-options hook is shown before
 * anything is written.
 */
#include "widgets/AppHarness.h"

#include "app/MainForm.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "output/SaveController.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// The whole program, saving through the real "Save As" dialog into the
// harness's temporary folder.
struct SaveFlowFixture : test::AppHarness {
    explicit SaveFlowFixture(QStringList arguments = {})
    {
        store("Size of rectangle", 1);
        store("Color rectangle", 0x0000FF);
        store("Name for file", "Screenshot");
        start({.arguments = std::move(arguments)});
    }
};

// Answers the next "Save As" dialog: notes the name its file-name box opens
// with, then saves under `name`, or cancels when `name` is empty.
void answerSaveDialog(QString &shown, const QString &name)
{
    // The timer lives on the heap because it must outlive this function and fire while the save
    // command is blocked on the modal dialog; `deleteLater` frees it once the dialog is found.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &shown, name] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Ticks that come before the dialog is up do nothing, so polling continues every 10 ms.
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // If there is no child named "fileNameEdit", `shown` gets a marker that fails every name
        // check, and the dialog is cancelled rather than left open.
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

TEST(SaveDialog, ReopensWithTheNameAsItWasChosen)
{
    SaveFlowFixture f;
    // The format-options hook always confirms, so the save goes ahead without opening a second
    // window.
    f.form->saving().FormatOptionsDialog = [](ImageFormat, const QImage &, DialogMarker) { return true; };
    f.form->runCommand(Command::CaptureDesktop);
    QString shown;
    // The first save writes "Shot.txt" as typed. The second save is cancelled, but it still
    // records what the box offered, and the test expects the same "Shot.txt" back.
    answerSaveDialog(shown, QStringLiteral("Shot.txt"));
    f.form->runCommand(Command::Save);
    ASSERT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("Shot.txt"))));
    answerSaveDialog(shown, QString());
    f.form->runCommand(Command::Save);
    EXPECT_EQ(shown, QStringLiteral("Shot.txt"));
}

TEST(SaveDialog, CommandLineTargetOpensWithTheBareName)
{
    QTemporaryDir target;
    SaveFlowFixture f({QStringLiteral("/c/s"), target.filePath(QStringLiteral("pic.png"))});
    f.form->saving().FormatOptionsDialog = [](ImageFormat, const QImage &, DialogMarker) { return true; };
    QString shown;
    answerSaveDialog(shown, QStringLiteral("pic"));
    f.form->start();
    // The command line runs after `start` returns, so the test polls for up to 5 s for the dialog
    // instead of checking at once.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
    EXPECT_EQ(shown, QStringLiteral("pic"));
    EXPECT_EQ(f.form->settings().DefaultFormat, 3);
    // Accepted as it stands, the name takes the PNG filter's extension.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("pic.png")}, 5000);
    QFile png(target.filePath(QStringLiteral("pic.png")));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // These four bytes are the PNG signature, so the check covers the file's content as well as
    // its name.
    EXPECT_TRUE(png.read(4) == QByteArray("\x89PNG"));
}

TEST(SaveDialog, OptionDialogPreviewsTheCaptureOverTheSelectionsRectangle)
{
    SaveFlowFixture f;
    f.form->runCommand(Command::CaptureDesktop);
    f.editor.pressShapeButton(TEditorForm::Shape::Ellipse);
    TScreenPaint *view = f.form->view().ScreenPaint;
    // The press at (20,30) and release at (120,80) give the selection QRect(21,31,99,49). The x
    // span is 21..119, a width of 99, and the y span is 31..79, a height of 49.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QTest::mouseMove(view, QPoint(80, 60));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(120, 80));
    const QRect area = f.form->session().View.selection.rect();
    ASSERT_EQ(area, QRect(21, 31, 99, 49));
    QImage previewed;
    bool confirm = false;
    f.form->saving().Output.ShowBmpOptions = true;
    f.form->saving().FormatOptionsDialog = [&](ImageFormat, const QImage &picture, DialogMarker) {
        previewed = picture;
        return confirm;
    };
    QString shown;
    answerSaveDialog(shown, QStringLiteral("part.bmp"));
    f.form->runCommand(Command::Save);
    // The corners show the capture, not the fill outside the ellipse.
    EXPECT_EQ(previewed.convertToFormat(QImage::Format_RGB32), f.form->session().CaptureImage.copy(area));
    // The hook returned false, so cancelling the options dialog must leave no file behind.
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("part.bmp"))));

    // Confirmed, the file holds the selection cut to its shape.
    confirm = true;
    answerSaveDialog(shown, QStringLiteral("part.bmp"));
    f.form->runCommand(Command::Save);
    const QImage written = QImage(f.dir.filePath(QStringLiteral("part.bmp"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), area.size());
    // (49,24) lies near the centre of the 99×49 ellipse, so it must match capture pixel (70,55).
    // The corner (0,0) lies outside the ellipse and must be white.
    EXPECT_EQ(written.pixel(49, 24), f.form->session().CaptureImage.pixel(21 + 49, 31 + 24));
    EXPECT_EQ(written.pixel(0, 0), 0xFFFFFFFFu);
}
