/*
 * Drives SaveController through a fixture that builds it over a fake platform and a fake shell,
 * with settings that point quick saves at a temporary folder. The tests then check the files that
 * appear in that folder. Settings are filled in before the controller is made, and applySettings
 * runs once. Later changes go through the controller's own members: Output, SaveDialogOverride and
 * FormatOptionsDialog. The dialog hooks are replaced with lambdas that record the shell's
 * DialogMarker while they run. This lets the tests check the order of dialogs, and that nothing is
 * cut or written after a cancel.
 */
#include "PatternImage.h"
#include "widgets/FakeShellPort.h"

#include "app/MailAttachmentWriter.h"
#include "output/SaveController.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Only the dialog parent is overridden, and it returns null, so the controller's dialogs get no
// parent window.
struct FakeSaveShell : test::FakeShellPort<SaveShell> {
    QWidget *dialogParent() override { return nullptr; }
};

// Member order matters: dir comes first, so its path exists when settings use it. saving is
// declared after settings and shell, so it is destroyed before the objects it was handed.
struct SaveFixture {
    QTemporaryDir dir;
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    FakeSaveShell shell;
    std::unique_ptr<SaveController> saving;
    QImage selection = test::pattern(40, 30);

    explicit SaveFixture(bool quick)
    {
        settings.QuickSaving = quick;
        settings.SoundOn = true;
        // The path ends in a separator. The tests expect names of the form dir.path() plus
        // "/Screenshot.bmp".
        settings.QuickSavePath = dir.path() + QLatin1Char('/');
        settings.QuickSaveName = QStringLiteral("Screenshot");
        saving = std::make_unique<SaveController>(fake.platform, settings, shell);
        // Settings are applied here, before any test saves, so the quick-save path, name and sound
        // flag are in force.
        saving->applySettings();
    }
    // Sorted by name, so comparisons with expected lists don't depend on directory order.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST(SaveController, QuickSaveWritesTheSelectionUnderTheNextNames)
{
    SaveFixture f(true);
    EXPECT_TRUE(f.saving->SaveImageQuickly(f.selection));
    EXPECT_TRUE(f.saving->SaveImageQuickly(f.selection));
    // The second save does not overwrite the first; it gets the next name, Screenshot1.bmp.
    EXPECT_EQ(f.files(), (QStringList{"Screenshot.bmp", "Screenshot1.bmp"}));
    // Converted to RGB32 before comparing, because the format read back from the file can differ
    // from the one written.
    const QImage written =
        QImage(f.dir.filePath(QStringLiteral("Screenshot.bmp"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written, f.selection);
    // One sound per quick save, because SoundOn is true.
    EXPECT_EQ(f.fake.sound->plays, 2);
    // Busy while writing, back to the program's picture after.
    EXPECT_EQ(f.shell.trays,
              (QVector<ShellPort::TrayPicture>{ShellPort::TrayPicture::Busy, ShellPort::TrayPicture::Application,
                                               ShellPort::TrayPicture::Busy, ShellPort::TrayPicture::Application}));
}

TEST(SaveController, MailSaveKeepsTheNameAndPlaysNoSound)
{
    SaveFixture f(false);
    MailAttachmentWriter writer(*f.saving, f.settings);
    EXPECT_EQ(writer.writeAttachment(f.selection, PictureSource::CaptureView),
              f.dir.path() + QStringLiteral("/Screenshot.bmp"));
    EXPECT_EQ(f.saving->MailAttachment, f.dir.path() + QStringLiteral("/Screenshot.bmp"));
    EXPECT_TRUE(QFile::exists(f.saving->MailAttachment));
    // No sound although SoundOn is true: writing a mail attachment plays nothing.
    EXPECT_EQ(f.fake.sound->plays, 0);
}

TEST(SaveController, SaveDialogChoosesTheFormatByNameAndMarksItsDialogs)
{
    SaveFixture f(false);
    f.saving->Output.ShowPngOptions = true;
    QVector<DialogMarker> during;
    // Stands in for the file dialog. It records the marker the shell shows while it is open, then
    // returns the chosen path, whose .png suffix selects the format.
    f.saving->SaveDialogOverride = [&] {
        during << f.shell.marker;
        return f.dir.filePath(QStringLiteral("chosen.png"));
    };
    // Asked only because ShowPngOptions is set. Returning true confirms the options, so the file
    // is written.
    f.saving->FormatOptionsDialog = [&](ImageFormat format, const QImage &picture, DialogMarker) {
        EXPECT_EQ(format, ImageFormat::Png);
        EXPECT_EQ(picture, f.selection);
        during << f.shell.marker;
        return true;
    };
    EXPECT_TRUE(f.saving->SaveImageWithDialog(f.selection));
    EXPECT_EQ(during, (QVector<DialogMarker>{DialogMarker::SaveDialog, DialogMarker::FormatOptions}));
    // The marker is reset once the dialogs are done.
    EXPECT_EQ(f.shell.marker, DialogMarker::None);
    EXPECT_EQ(f.files(), QStringList{"chosen.png"});
    EXPECT_EQ(QImage(f.dir.filePath(QStringLiteral("chosen.png"))).convertToFormat(QImage::Format_RGB32), f.selection);

    // Cancel in the save dialog writes nothing and asks nothing more.
    during.clear();
    // An empty path means the dialog was cancelled.
    f.saving->SaveDialogOverride = [&] { return QString(); };
    EXPECT_FALSE(f.saving->SaveImageWithDialog(f.selection));
    EXPECT_TRUE(during.isEmpty());
    EXPECT_EQ(f.files(), QStringList{"chosen.png"});
}

TEST(SaveController, SentPictureGoesThroughTheOptionDialogUnlessQuickSaving)
{
    for (bool quick : {false, true}) {
        SaveFixture f(quick);
        f.saving->Output.ShowBmpOptions = true;
        int asked = 0;
        f.saving->FormatOptionsDialog = [&](ImageFormat, const QImage &, DialogMarker marker) {
            EXPECT_EQ(marker, DialogMarker::FormatOptions);
            ++asked;
            return false;
        };
        // A cancel in the option dialog still counts as success for a sent picture.
        EXPECT_TRUE(f.saving->writeSentPicture(test::pattern(10, 10))) << "a cancel is no failure";
        EXPECT_EQ(asked, quick ? 0 : 1);
        // With quick saving the picture is written without asking. Otherwise the cancelled option
        // dialog leaves the folder empty.
        EXPECT_EQ(f.files().size(), quick ? 1 : 0);
        // LastSaveName holds the quick-save name even when nothing was written.
        EXPECT_EQ(f.saving->LastSaveName, f.dir.path() + QStringLiteral("/Screenshot.bmp"));
    }
}

TEST(SaveController, HunterPicturesMarkTheirOwnOptionDialog)
{
    SaveFixture f(false);
    f.saving->Output.ShowGifOptions = true;
    f.saving->SaveDialogOverride = [&] { return f.dir.filePath(QStringLiteral("hunted.gif")); };
    DialogMarker seen = DialogMarker::None;
    f.saving->FormatOptionsDialog = [&](ImageFormat, const QImage &, DialogMarker marker) {
        seen = marker;
        return false;
    };
    // Hunter as the source changes the marker passed to the option dialog.
    f.saving->SaveImageWithDialog(test::pattern(8, 8), PictureSource::Hunter);
    EXPECT_EQ(seen, DialogMarker::HunterFormatOptions);
    EXPECT_TRUE(f.files().isEmpty());
}

// The capture view's picture is cut from the capture only once both dialogs
// are confirmed; meanwhile the option dialog shows what it was handed to
// preview.
TEST(SaveController, APictureHandedOverToCutIsCutOnlyWhenTheDialogsAreConfirmed)
{
    SaveFixture f(false);
    f.saving->Output.ShowPngOptions = true;
    const QImage preview = test::pattern(60, 50);
    int cuts = 0;
    // The first function counts each cut and returns the full selection; the second gives the
    // smaller preview picture.
    const OutgoingPicture picture(
        [&] {
            ++cuts;
            return f.selection;
        },
        [&] { return preview; });
    bool confirm = false;
    f.saving->SaveDialogOverride = [&] { return f.dir.filePath(QStringLiteral("cut.png")); };
    f.saving->FormatOptionsDialog = [&](ImageFormat, const QImage &shown, DialogMarker) {
        EXPECT_EQ(shown, preview);
        EXPECT_EQ(cuts, 0) << "cut before the option dialog was answered";
        return confirm;
    };
    // The first pass refuses the option dialog, so no cut happens and no file is written.
    EXPECT_FALSE(f.saving->SaveImageWithDialog(picture));
    EXPECT_EQ(cuts, 0);
    EXPECT_TRUE(f.files().isEmpty());

    confirm = true;
    EXPECT_TRUE(f.saving->SaveImageWithDialog(picture));
    // Confirmed, the picture is cut exactly once, after the dialogs.
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(QImage(f.dir.filePath(QStringLiteral("cut.png"))).convertToFormat(QImage::Format_RGB32), f.selection);
}
