#include "PatternImage.h"

#include "output/SaveController.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct FakeSaveShell : SaveShell {
    QImage selection = test::pattern(40, 30);
    QImage preview;
    QVector<TrayPicture> trays;
    QVector<DialogMarker> markers;
    DialogMarker marker = DialogMarker::None;
    int afterSaves = 0;

    void setTrayPicture(TrayPicture picture) override { trays << picture; }
    void showCountdown(int) override {}
    void setOpenDialog(DialogMarker m) override
    {
        marker = m;
        markers << m;
    }
    DialogMarker openDialog() const override { return marker; }
    void commandsChanged() override {}
    void bringToForeground() override {}
    void activateEditor() override {}
    QImage selectionPicture() override { return selection; }
    QImage selectionPreview() override { return preview.isNull() ? selection : preview; }
    QWidget *dialogParent() override { return nullptr; }
    void afterViewSave() override { ++afterSaves; }
};

struct SaveFixture {
    QTemporaryDir dir;
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    FakeSaveShell shell;
    std::unique_ptr<SaveController> saving;

    explicit SaveFixture(bool quick)
    {
        settings.QuickSaving = quick;
        settings.SoundOn = true;
        settings.QuickSavePath = dir.path() + QLatin1Char('/');
        settings.QuickSaveName = QStringLiteral("Screenshot");
        saving = std::make_unique<SaveController>(fake.platform, settings, shell);
        saving->applySettings();
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST(SaveController, QuickSaveWritesTheSelectionUnderTheNextNames)
{
    SaveFixture f(true);
    f.saving->SaveItem2Click();
    f.saving->SaveItem2Click();
    EXPECT_EQ(f.files(), (QStringList{"Screenshot.bmp", "Screenshot1.bmp"}));
    const QImage written =
        QImage(f.dir.filePath(QStringLiteral("Screenshot.bmp"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written, f.shell.selection);
    EXPECT_EQ(f.fake.sound->plays, 2);
    // Busy while writing, back to the program's picture after.
    EXPECT_EQ(f.shell.trays,
              (QVector<ShellPort::TrayPicture>{ShellPort::TrayPicture::Busy, ShellPort::TrayPicture::Application,
                                               ShellPort::TrayPicture::Busy, ShellPort::TrayPicture::Application}));
    EXPECT_EQ(f.shell.afterSaves, 2);
}

TEST(SaveController, MailSaveKeepsTheNameAndPlaysNoSound)
{
    SaveFixture f(false);
    f.saving->SaveItem2Click(true);
    EXPECT_EQ(f.saving->MailAttachment, f.dir.path() + QStringLiteral("/Screenshot.bmp"));
    EXPECT_TRUE(QFile::exists(f.saving->MailAttachment));
    EXPECT_EQ(f.fake.sound->plays, 0);
}

TEST(SaveController, SaveDialogChoosesTheFormatByNameAndMarksItsDialogs)
{
    SaveFixture f(false);
    f.saving->Output.ShowPngOptions = true;
    QVector<DialogMarker> during;
    f.saving->SaveDialogOverride = [&] {
        during << f.shell.marker;
        return f.dir.filePath(QStringLiteral("chosen.png"));
    };
    f.saving->FormatOptionsDialog = [&](ImageFormat format, const QImage &picture, DialogMarker) {
        EXPECT_EQ(format, ImageFormat::Png);
        EXPECT_EQ(picture, f.shell.selection);
        during << f.shell.marker;
        return true;
    };
    f.saving->SaveItem2Click();
    EXPECT_EQ(during, (QVector<DialogMarker>{DialogMarker::SaveDialog, DialogMarker::FormatOptions}));
    EXPECT_EQ(f.shell.marker, DialogMarker::None);
    EXPECT_EQ(f.files(), QStringList{"chosen.png"});
    EXPECT_EQ(QImage(f.dir.filePath(QStringLiteral("chosen.png"))).convertToFormat(QImage::Format_RGB32),
              f.shell.selection);

    // Cancel in the save dialog writes nothing and asks nothing more.
    during.clear();
    f.saving->SaveDialogOverride = [&] { return QString(); };
    f.saving->SaveItem2Click();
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
        EXPECT_TRUE(f.saving->writeSentPicture(test::pattern(10, 10))) << "a cancel is no failure";
        EXPECT_EQ(asked, quick ? 0 : 1);
        EXPECT_EQ(f.files().size(), quick ? 1 : 0);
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
    f.saving->SaveImageWithDialog(test::pattern(8, 8), SaveController::ImageSourceKind::Hunter);
    EXPECT_EQ(seen, DialogMarker::HunterFormatOptions);
    EXPECT_TRUE(f.files().isEmpty());
}
