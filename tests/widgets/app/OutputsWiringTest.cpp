// The program's ways out for pictures, reached as a user reaches them: the
// capture menu's items and their keys over a desktop capture.

#include "widgets/AppHarness.h"

#include "app/AppPictureOutputs.h"
#include "depository/DepositStore.h"
#include "depository/DepositoryController.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "mail/MailController.h"
#include "print/PrintController.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// No print system answers here: a print never reaches the machine's queues.
const bool kNoPrintSystem = qputenv("CUPS_SERVER", (QDir::tempPath() + "/orvex-no-print-system.sock").toLocal8Bit());

struct OutputsFixture : test::AppHarness {
    OutputsFixture()
    {
        start({.depository = true, .printPreview = true});
        form->runCommand(Command::CaptureDesktop);
        EXPECT_TRUE(form->session().viewShown());
    }
    // Ctrl and a letter, pressed and let go as a keyboard sends them; the
    // command runs once the release is known to be no repeat.
    void ctrlKey(int key)
    {
        QWidget *target = form->view().ScreenPaint;
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &release);
        QTest::qWait(150);
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

// Copy puts the selection on the clipboard, and into the depository while
// "Activate Screenshot Depository" is on.
TEST(OutputsWiring, CopyFeedsTheDepositoryOnlyWhileItIsOn)
{
    OutputsFixture f;
    ASSERT_NE(f.form->outputs().depository(), nullptr);
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        clipboard->clear();
        f.form->settings().DepositoryOn = on;
        f.ctrlKey(Qt::Key_C);
        EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), f.form->session().CaptureImage);
        EXPECT_EQ(f.form->outputs().depository()->store().count(), on ? 1 : 0);
    }
    EXPECT_EQ(f.form->outputs().depository()->currentImage().convertToFormat(QImage::Format_RGB32),
              f.form->session().CaptureImage);
    clipboard->clear();
}

// "Send e-mail" and Ctrl+M hand a quick save to the mail composer; the
// attachments go at Exit.
TEST(OutputsWiring, SendEmailAttachesAQuickSaveThatExitRemoves)
{
    OutputsFixture f;
    auto &mail = static_cast<FakeMailClient &>(*f.fake.platform.mail);
    const int capturePlays = f.fake.sound->plays;
    f.item(MenuItem::Sendmail)->trigger();
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(QFileInfo(mail.attachments[0]).absolutePath(), QFileInfo(f.dir.path()).absoluteFilePath());
    EXPECT_EQ(QImage(mail.attachments[0]).convertToFormat(QImage::Format_RGB32), f.form->session().CaptureImage);
    f.ctrlKey(Qt::Key_M);
    ASSERT_EQ(mail.attachments.size(), 2);
    EXPECT_EQ(mail.subjects, (QStringList{"Picture", "Picture"}));
    EXPECT_EQ(QImage(mail.attachments[1]).convertToFormat(QImage::Format_RGB32), f.form->session().CaptureImage);
    EXPECT_EQ(f.fake.sound->plays, capturePlays) << "the capture menu's mail plays no sound";
    f.form->CloseItem1Click();
    EXPECT_TRUE(f.files().isEmpty()) << f.files().join(QLatin1Char(' ')).toStdString();
}

// Print and Ctrl+P reach the print dialog with the selection; without a
// capture the item is disabled and nothing opens.
TEST(OutputsWiring, PrintReachesThePrintDialogOnlyOverACapture)
{
    ASSERT_TRUE(kNoPrintSystem);
    OutputsFixture f;
    PrintController *print = f.form->outputs().printing();
    ASSERT_NE(print, nullptr);
    int dialogs = 0;
    QStringList errors;
    print->ShowError = [&](const QString &text, bool) { errors << text; };
    print->PrintDialog = [&](QPrinter &) {
        ++dialogs;
        return false;
    };
    f.item(MenuItem::PrintItem2)->trigger();
    f.ctrlKey(Qt::Key_P);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    f.form->runCommand(Command::UndoCapture);
    f.form->runCommand(Command::Print);
    f.ctrlKey(Qt::Key_P);
    EXPECT_EQ(dialogs, 2);
}
