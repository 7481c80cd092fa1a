/*
 * Tests the mail command end to end. MailFixture builds a real SaveController, a
 * MailAttachmentWriter on top of it and a MailController, with either the fake platform's mail
 * client or an XdgMailClient. Each send quick-saves the picture as the attachment and hands it to
 * the client. The file is kept until the next send or removeAttachments, and longer while the
 * client reports it as still read. The StandInXdgEmail tests put a shell script named xdg-email
 * first on PATH, steered through environment variables, so the real client's argument vector, exit
 * codes and long-running composers can be checked.
 */
#include "PatternImage.h"
#include "widgets/FakeShellPort.h"
#include "widgets/MessageBoxes.h"

#include "app/MailAttachmentWriter.h"
#include "mail/MailController.h"
#include "output/SaveController.h"
#include "output/SaveNaming.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/XdgMailClient.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Overrides only dialogParent, answering null; everything else comes from FakeShellPort.
struct QuietSaveShell : test::FakeShellPort<SaveShell> {
    QWidget *dialogParent() override { return nullptr; }
};

// The mail command as the program puts it together: the real save
// controller writes the attachment, the mail client is chosen by the test.
struct MailFixture {
    // Root of each test's files, removed with the fixture, so every case starts with an empty
    // shots folder.
    QTemporaryDir dir;
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    QuietSaveShell shell;
    // These three are built in the constructor in this order because the writer is built from the
    // save controller and the mail controller from the writer. Members are destroyed in reverse,
    // so the mail controller goes first.
    std::unique_ptr<SaveController> saving;
    std::unique_ptr<MailAttachmentWriter> writer;
    std::unique_ptr<MailController> mail;
    // The first test checks that the saved PNG reads back equal to this 31 by 17 pattern.
    QImage picture = test::pattern(31, 17);

    explicit MailFixture(MailClient *client = nullptr)
    {
        // The folder is made before the settings point at it; the unwritable-path test later
        // redirects QuickSavePath to a folder that is never made.
        QDir().mkpath(folder());
        settings.QuickSaving = false; // the mail command saves quickly anyway
        settings.SoundOn = true;
        settings.DefaultFormat = 3; // PNG
        // The path ends in a slash, so with QuickSaveName the plain attachment becomes folder() +
        // "/Screenshot.png".
        settings.QuickSavePath = folder() + QLatin1Char('/');
        settings.QuickSaveName = QStringLiteral("Screenshot");
        saving = std::make_unique<SaveController>(fake.platform, settings, shell);
        saving->applySettings();
        // Any send that falls back to the interactive save dialog fails the test.
        saving->SaveDialogOverride = [] {
            ADD_FAILURE() << "the save dialog opened";
            return QString();
        };
        writer = std::make_unique<MailAttachmentWriter>(*saving, settings);
        // Without a client argument, the fake platform's mail client records what it is handed;
        // the xdg tests pass their own.
        mail = std::make_unique<MailController>(client ? *client : *fake.mail, *fake.sound, settings, *writer);
    }
    QString folder() const { return dir.filePath(QStringLiteral("shots")); }
    // Bare file names sorted by name, compared below against attachment file names.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
};

// The number a quick-save name carries ("Screenshot12.png" is 12).
int numberOf(const QString &path)
{
    // A name without digits, such as ".../Screenshot.png", gives -1, so the
    // ASSERT_GE(numberOf(first), 1) below fails if the send took the plain name.
    const auto m = QRegularExpression(QStringLiteral("Screenshot(\\d+)\\.png$")).match(path);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// With an empty folder one send yields one attachment under the plain quick-save name, the fixed
// subject and body, and no message box.
TEST(MailController, SendsAQuickSaveOfThePictureInTheDefaultFormat)
{
    MailFixture f;
    // Records message boxes shown while it lives; an empty seen list means none appeared.
    test::MessageBoxes boxes;
    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);

    ASSERT_EQ(f.fake.mail->attachments.size(), 1);
    const QString attachment = f.fake.mail->attachments.first();
    EXPECT_EQ(f.fake.mail->subjects, QStringList{"Picture"});
    EXPECT_EQ(f.fake.mail->bodies, QStringList{"Hello!"});
    EXPECT_EQ(attachment, f.folder() + QStringLiteral("/Screenshot.png"));
    EXPECT_EQ(f.mail->MailAttachment, attachment);
    // The save controller ends up holding the same path as the mail controller.
    EXPECT_EQ(f.saving->MailAttachment, attachment);
    // Compared in RGB32 so the check does not depend on the pixel format the PNG loads in.
    EXPECT_EQ(QImage(attachment, "PNG").convertToFormat(QImage::Format_RGB32), f.picture);
    EXPECT_TRUE(boxes.seen.isEmpty());
}

// Only a Hunter send with SoundOn plays the sound, once; a capture view send never does, and every
// case still sends one attachment.
TEST(MailController, OnlyTheHuntersSendPlaysTheSound)
{
    struct Case {
        PictureSource from;
        bool soundOn;
        int plays;
    };
    for (const Case &c : {Case{PictureSource::CaptureView, true, 0}, Case{PictureSource::Hunter, true, 1},
                          Case{PictureSource::Hunter, false, 0}}) {
        MailFixture f;
        // Changed after the fixture is built, and the expected counts show SoundOn is read at send
        // time.
        f.settings.SoundOn = c.soundOn;
        f.mail->SendmailClick(f.picture, c.from);
        EXPECT_EQ(f.fake.sound->plays, c.plays) << int(c.from) << c.soundOn;
        EXPECT_EQ(f.fake.mail->attachments.size(), 1);
    }
}

// A second send while the client still reads the first attachment leaves that file in place.
// removeAttachments deletes only files no longer read. Once nothing is read, the next send plus
// removeAttachments empty the folder and the kept list.
TEST(MailController, AnAttachmentStaysUntilTheNextSendOrExitAndNotWhileItIsRead)
{
    MailFixture f;
    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
    const QString first = f.mail->MailAttachment;
    // The composer has the message; the user has not sent it yet.
    EXPECT_TRUE(QFile::exists(first));

    // The fake client now reports the first file as still read, so the next send must not delete
    // it.
    f.fake.mail->stillReading << first;
    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
    const QString second = f.mail->MailAttachment;
    // The second attachment cannot take the first's name because that file still exists.
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFile::exists(first)) << "removed while a composer may read it";
    EXPECT_TRUE(QFile::exists(second));

    // At Exit: the one no composer reads any more goes, the other stays.
    f.mail->removeAttachments();
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));

    f.fake.mail->stillReading.clear();
    // With nothing read any more, this send also clears the held first file, leaving one file in
    // the folder.
    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
    // Only the new attachment is left (it may take the freed name again).
    EXPECT_EQ(f.files(), QStringList{QFileInfo(f.mail->MailAttachment).fileName()});
    f.mail->removeAttachments();
    EXPECT_TRUE(f.files().isEmpty());
    EXPECT_TRUE(f.mail->keptAttachments().isEmpty());
}

// A user file already holds the plain name, so attachments get numbers. The second send deletes
// the first attachment yet takes a higher number, and the next quick save goes higher still.
TEST(MailController, NumbersUsedForAttachmentsAreNotGivenBack)
{
    MailFixture f;
    QImage kept = f.picture;
    // Stands for a user's own screenshot under the plain name; it must survive every send.
    ASSERT_TRUE(kept.save(f.folder() + QStringLiteral("/Screenshot.png")));

    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
    const QString first = f.mail->MailAttachment;
    ASSERT_GE(numberOf(first), 1) << first.toStdString();
    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
    const QString second = f.mail->MailAttachment;
    // No client reads the first attachment, so the second send removed it.
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_GT(numberOf(second), numberOf(first));

    // The next quick save moves on, although the first number is free again.
    f.saving->SaveImageQuickly(f.picture);
    const QStringList files = f.files();
    // Three files are expected: the user's Screenshot.png, the second attachment and the new quick
    // save.
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    for (const QString &name : files) {
        // Only the quick save is checked. For example, attachments numbered 1 and 2 must leave the
        // quick save at 3 or above, even though 1 is free again.
        if (name != QStringLiteral("Screenshot.png") && f.folder() + '/' + name != second) {
            EXPECT_GT(numberOf(name), numberOf(second)) << name.toStdString();
        }
    }
}

// When the client returns NoMailSystem or Failed, the file it was given is deleted at once. Only
// Failed shows a message, titled Tessaly, with no icon and an OK button, and no override cursor is
// left either way.
TEST(MailController, ASendThatHandsNothingOverRemovesTheFileAtOnce)
{
    struct Case {
        MailClient::Result result;
        QStringList messages;
    };
    for (const Case &c : {Case{MailClient::Result::NoMailSystem, {}},
                          Case{MailClient::Result::Failed, {"Unable to send the message"}}}) {
        MailFixture f;
        test::MessageBoxes boxes;
        f.fake.mail->result = c.result;
        f.mail->SendmailClick(f.picture, PictureSource::Hunter);
        boxes.timer.stop();
        // The client was still called once with the attachment before reporting its result.
        EXPECT_EQ(f.fake.mail->attachments.size(), 1);
        EXPECT_TRUE(f.files().isEmpty());
        EXPECT_EQ(boxes.texts(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(boxes.seen.first().title, QStringLiteral("Tessaly"));
            EXPECT_EQ(boxes.seen.first().icon, QMessageBox::NoIcon);
            EXPECT_EQ(boxes.seen.first().buttons, QMessageBox::Ok);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(MailController, AnAttachmentThatCannotBeWrittenIsNotSent)
{
    MailFixture f;
    // Set after construction and read at send time, so the write fails into a folder never
    // created.
    f.settings.QuickSavePath = f.dir.filePath(QStringLiteral("no/such/folder/"));
    test::MessageBoxes boxes;
    f.mail->SendmailClick(f.picture, PictureSource::Hunter);
    boxes.timer.stop();
    EXPECT_TRUE(f.fake.mail->attachments.isEmpty());
    // The writer's box is the only one: nothing reaches the client, so no send error follows, and
    // the Hunter sound stays silent.
    EXPECT_EQ(boxes.seen.size(), 1); // the writer's error
    EXPECT_EQ(f.fake.sound->plays, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// xdg-email itself replaced by a script first on the PATH, which records
// its arguments and ends as told (a number, or "stay" until released).
const char *const kStandIn = R"(#!/bin/sh
printf '%s\0' "$@" > "$ORVEX_MAIL_ARGS"
if [ "$ORVEX_MAIL_MODE" = stay ]; then
  n=0
  while [ ! -e "$ORVEX_MAIL_RELEASE" ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n + 1)); done
  exit 0
fi
exit "$ORVEX_MAIL_MODE"
)";

// Runs the real XdgMailClient against the script. SetUp writes the script into tools/bin with
// owner execute rights and puts that folder first on PATH. It also points ORVEX_MAIL_ARGS and
// ORVEX_MAIL_RELEASE into tools. TearDown creates the release file and restores PATH.
class StandInXdgEmail : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid());
        QDir().mkpath(tools.filePath("bin"));
        // An empty folder used as the whole PATH when a case needs no xdg-email at all.
        QDir().mkpath(tools.filePath("empty"));
        QFile f(tools.filePath("bin/xdg-email"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kStandIn);
        f.close();
        // Without ExeOwner the lookup through PATH would not run the script.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Kept so TearDown and the failure cases can rebuild PATH.
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.filePath("bin")) + ":" + oldPath);
        qputenv("ORVEX_MAIL_ARGS", QFile::encodeName(tools.filePath("args")));
        qputenv("ORVEX_MAIL_RELEASE", QFile::encodeName(tools.filePath("release")));
        // The default mode exits 0, a successful hand-over.
        mode("0");
    }
    void TearDown() override
    {
        QFile release(tools.filePath("release"));
        // The release file ends any script in stay mode; otherwise it loops up to 400 times 0.05
        // s, about 20 seconds.
        release.open(QIODevice::WriteOnly); // ends any stand-in still waiting
        qputenv("PATH", oldPath);
    }
    void mode(const char *m) { qputenv("ORVEX_MAIL_MODE", m); }
    // Splits on NUL to match printf '%s\0' in the script: "a\0b\0" gives a, b and an empty tail
    // that removeLast drops. A missing file gives an empty list.
    QStringList received()
    {
        QFile f(tools.filePath("args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray &a : f.readAll().split('\0'))
            out << QString::fromUtf8(a);
        out.removeLast(); // after the last terminator
        return out;
    }

    QTemporaryDir tools;
    QByteArray oldPath;
    // The program name is resolved through PATH, so it finds the script.
    XdgMailClient client{QStringLiteral("xdg-email"), 300};
};

// A quick-save name full of shell quoting and command substitution must reach the script as a
// single --attach argument, unchanged.
TEST_F(StandInXdgEmail, TheComposerGetsAnArgumentVectorWhateverTheFileIsCalled)
{
    MailFixture f(&client);
    f.settings.QuickSaveName = QStringLiteral("Shot $(touch pwned) `touch pwned`; 'q' \"r\" & x");
    const QString cwd = QDir::currentPath();
    // If a shell ever interpreted the name, its touch commands would create pwned in this folder,
    // which the test then checks for.
    QDir::setCurrent(f.folder());
    test::MessageBoxes boxes;
    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
    boxes.timer.stop();
    QDir::setCurrent(cwd);

    const QString attachment = f.folder() + QLatin1Char('/') + f.settings.QuickSaveName + QStringLiteral(".png");
    // Exactly six arguments in this order show the name was neither split nor altered.
    EXPECT_EQ(received(), (QStringList{"--subject", "Picture", "--body", "Hello!", "--attach", attachment}));
    EXPECT_TRUE(QFile::exists(attachment));
    EXPECT_FALSE(QFile::exists(f.folder() + QStringLiteral("/pwned")));
    EXPECT_TRUE(boxes.seen.isEmpty());
    f.mail->removeAttachments();
    EXPECT_TRUE(f.files().isEmpty());
}

// Script exit codes 4 and 2 show the failure message, while 3 and a PATH without xdg-email show
// none. In every case no file is left behind.
TEST_F(StandInXdgEmail, FailuresAndAMissingProgram)
{
    struct Case {
        const char *mode;
        bool hidden; // PATH without any xdg-email
        QStringList messages;
    };
    for (const Case &c :
         {Case{"4", false, {"Unable to send the message"}}, Case{"2", false, {"Unable to send the message"}},
          Case{"3", false, {}}, Case{"0", true, {}}}) {
        SCOPED_TRACE(c.mode);
        mode(c.mode);
        if (c.hidden)
            qputenv("PATH", QFile::encodeName(tools.filePath("empty")));
        MailFixture f(&client);
        test::MessageBoxes boxes;
        f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
        boxes.timer.stop();
        // PATH is rebuilt right after the send so the next case finds the script again.
        qputenv("PATH", QFile::encodeName(tools.filePath("bin")) + ":" + oldPath);
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_TRUE(f.files().isEmpty()) << f.files().join(' ').toStdString();
    }
}

// A composer that keeps running holds its attachment past the next send and past
// removeAttachments. Once it is released and has ended, removeAttachments deletes it too.
TEST_F(StandInXdgEmail, AnAttachmentOutlivesTheComposerThatHoldsIt)
{
    MailFixture f(&client);
    // In stay mode the script waits for the release file, so the client keeps this attachment as
    // still read.
    mode("stay");
    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
    const QString held = f.mail->MailAttachment;
    ASSERT_TRUE(QFile::exists(held));

    mode("0");
    f.mail->SendmailClick(f.picture, PictureSource::CaptureView);
    const QString next = f.mail->MailAttachment;
    EXPECT_TRUE(QFile::exists(held)) << "removed while its composer runs";
    f.mail->removeAttachments();
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_FALSE(QFile::exists(next));

    QFile release(tools.filePath("release"));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    QElapsedTimer t;
    t.start();
    // Waits at most 10 seconds, processing events between checks, until the client no longer
    // reports the held file as read.
    while (client.mayStillRead(held) && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    // The held attachment can go now, leaving the folder empty.
    f.mail->removeAttachments();
    EXPECT_TRUE(f.files().isEmpty());
}

} // namespace
