#include "widgets/AppHarness.h"

#include "app/MainForm.h"
#include "editor/CaptureViewController.h"
#include "editor/EditorForm.h"
#include "effects/AlphaBlend.h"
#include "effects/EffectForm.h"
#include "effects/EffectForms.h"
#include "effects/EffectsController.h"
#include "platform/fake/FakePlatform.h"
#include "editor/toolbox/GoodyPanel.h"
#include "editor/toolbox/PicturePanel.h"
#include "editor/toolbox/StatusPanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// The program with its toolbox over a desktop capture.
struct ToolboxFixture : test::AppHarness {
    ToolboxFixture()
    {
        start();
        form->runCommand(Command::CaptureDesktop);
    }
};

} // namespace

// The Goodies panel's buttons reach the effects: Inverse and Grey change the
// whole picture (no part is selected) and each is one undo step.
TEST(ToolboxWiring, GoodiesButtonsApplyTheirEffectAsOneStep)
{
    ToolboxFixture f;
    ASSERT_TRUE(f.form->session().viewShown());
    const QImage before = f.form->session().CaptureImage.copy();
    f.editor.toolButtons()->ButGoody->click();
    ASSERT_TRUE(f.editor.goodyPanel()->button(QStringLiteral("BInv")));
    f.editor.goodyPanel()->button(QStringLiteral("BInv"))->click();
    const QImage &after = f.form->session().CaptureImage;
    EXPECT_EQ(after.pixel(10, 10) & 0xFFFFFF, ~before.pixel(10, 10) & 0xFFFFFF);
    EXPECT_EQ(f.form->session().History.undoCount(), 2);

    f.editor.goodyPanel()->button(QStringLiteral("BGrey"))->click();
    const QRgb grey = f.form->session().CaptureImage.pixel(30, 20);
    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
    EXPECT_EQ(f.form->session().History.undoCount(), 3);
}

// A Goodies button's "..." opens its effect's dialog, marked as the open
// modal window (the tray's menu waits meanwhile); OK applies the effect as
// one step, the toolbox's progress bar shown while it works.
TEST(ToolboxWiring, AnEffectsDialogAppliesItOnOkWithTheProgressInTheToolbox)
{
    ToolboxFixture f;
    const CaptureSession &s = f.form->session();
    const QImage before = s.CaptureImage.copy();
    const int undo = s.History.undoCount();
    f.editor.toolButtons()->ButGoody->click();
    struct ShownWatch : QObject {
        int shown = 0;
        int maximum = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show) {
                ++shown;
                maximum = static_cast<QProgressBar *>(watched)->maximum();
            }
            return false;
        }
    } progress;
    f.editor.statusPanel()->ProgressB->installEventFilter(&progress);
    QString title;
    bool trayMenuWhileUp = true;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TEffectForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        trayMenuWhileUp = f.form->commandState().trayMenu;
        dialog->Button1->click();
    });
    f.editor.goodyPanel()->button(QStringLiteral("BSharpSet"))->click();
    EXPECT_EQ(title, QStringLiteral("Sharpness"));
    EXPECT_FALSE(trayMenuWhileUp);
    EXPECT_TRUE(f.form->commandState().trayMenu);
    EXPECT_EQ(s.History.undoCount(), undo + 1);
    EXPECT_NE(s.CaptureImage, before);
    EXPECT_EQ(progress.shown, 1);
    EXPECT_GT(progress.maximum, 1) << "the bar counts the pixels worked on";
    EXPECT_TRUE(f.editor.statusPanel()->ProgressB->isHidden());
}

// The Picture tool's "Blend": the committed picture, mirrored as it was
// shown, is laid with the stored alpha over what was under it, as one undo
// step; "..." picks the alpha in the dialog's picture mode and blends on OK.
TEST(ToolboxWiring, BlendLaysTheCommittedPictureOverWhatWasUnderIt)
{
    ToolboxFixture f;
    const CaptureSession &s = f.form->session();
    CaptureViewController &view = f.form->view();
    const QImage original = s.CaptureImage.copy();
    f.editor.toolButtons()->ButPicture->click();

    // Left column red, the rest blue; shown mirrored, so red is on the right.
    QImage picture(8, 5, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 5; ++y)
        picture.setPixel(0, y, qRgb(255, 0, 0));
    PictureLoad load;
    load.outcome = PictureLoad::Outcome::Loaded;
    load.format = PictureFormat::Bmp;
    load.picture = picture;
    ASSERT_TRUE(view.armLoadedPicture(load));
    const QPoint at(40, 30);
    view.ScreenPaintMouseDown(at);
    view.ScreenPaintMouseUp(at);
    view.setPictureFlip(PictureFlip::Horizontal);
    ASSERT_TRUE(view.placementKey(Qt::Key_Return));
    ASSERT_TRUE(f.editor.picturePanel()->BBlendPic->isEnabled());
    const QImage committed = s.CaptureImage.copy();
    ASSERT_EQ(committed.pixel(47, 31), qRgb(255, 0, 0));

    // Position 20: alpha 85.
    f.form->effects().parameters().BlendPosition = 20;
    const int undo = s.History.undoCount();
    f.editor.picturePanel()->BBlendPic->click();
    EXPECT_EQ(s.History.undoCount(), undo + 1);
    const auto expected = [&](int x, int y) {
        const QRgb under = original.pixel(x, y);
        const QRgb over = picture.pixel(at.x() + 7 - x, y - at.y());
        return qRgb(blendByte(qRed(over), qRed(under), 85), blendByte(qGreen(over), qGreen(under), 85),
                    blendByte(qBlue(over), qBlue(under), 85));
    };
    for (const QPoint p : {QPoint(40, 30), QPoint(47, 30), QPoint(43, 34), QPoint(47, 34)})
        EXPECT_EQ(s.CaptureImage.pixel(p), expected(p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_EQ(s.CaptureImage.pixel(48, 30), original.pixel(48, 30)) << "right of the picture";
    EXPECT_EQ(s.CaptureImage.pixel(40, 35), original.pixel(40, 35)) << "below the picture";

    // Blending again starts from what was under it, not from the last blend:
    // the picture stays as it is, which is no change to record.
    const QImage once = s.CaptureImage.copy();
    f.editor.picturePanel()->BBlendPic->click();
    EXPECT_EQ(s.CaptureImage, once);
    EXPECT_EQ(s.History.undoCount(), undo + 1);

    f.editor.historyBar()->ButUndo->click();
    EXPECT_EQ(s.CaptureImage, committed);
    EXPECT_FALSE(f.editor.picturePanel()->BBlendPic->isEnabled()) << "Undo leaves nothing to blend";

    // "..." in picture mode: position 41 (alpha 25) chosen, OK blends.
    f.editor.historyBar()->ButRedo->click();
    ASSERT_TRUE(view.armLoadedPicture(load));
    view.ScreenPaintMouseDown(at);
    view.ScreenPaintMouseUp(at);
    ASSERT_TRUE(view.placementKey(Qt::Key_Return));
    const QImage under = s.UnderPictureBitmap.copy();
    bool pictureMode = false;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TAlphaForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        pictureMode = !form->RadioGroup1->isEnabled();
        form->TrackAlfa->setValue(41);
        form->Button1->click();
    });
    f.editor.picturePanel()->BBlendPicSet->click();
    EXPECT_TRUE(pictureMode);
    EXPECT_EQ(f.form->effects().parameters().BlendPosition, 41);
    const QRgb u = under.pixel(1, 1), p = picture.pixel(1, 1);
    EXPECT_EQ(s.CaptureImage.pixel(41, 31), qRgb(blendByte(qRed(p), qRed(u), 25), blendByte(qGreen(p), qGreen(u), 25),
                                                 blendByte(qBlue(p), qBlue(u), 25)));
}

// Pixelate and Redact sit in the Goodies panel like the other effects: one
// undo step each, Pixelate's "..." is its dialog, Redact's chooses the colour
// (stored, nothing applied until Redact is pressed).
TEST(ToolboxWiring, PixelateAndRedactApplyAsOneStepAndRedactsDotsChooseTheColour)
{
    ToolboxFixture f;
    const CaptureSession &s = f.form->session();
    f.editor.toolButtons()->ButGoody->click();
    ASSERT_TRUE(f.editor.goodyPanel()->button(QStringLiteral("BPixelate")));
    const int undo = s.History.undoCount();
    f.editor.goodyPanel()->button(QStringLiteral("BPixelate"))->click();
    EXPECT_EQ(s.History.undoCount(), undo + 1);
    // The default block is 12: the top-left block is one colour.
    const QRgb block = s.CaptureImage.pixel(0, 0);
    EXPECT_EQ(s.CaptureImage.pixel(11, 11), block);
    EXPECT_EQ(s.CaptureImage.pixel(5, 7), block);

    int asked = 0;
    f.form->effects().colourChooser = [&](QWidget *, QRgb) -> std::optional<QRgb> {
        ++asked;
        return qRgb(200, 10, 20);
    };
    const QImage beforeColour = s.CaptureImage.copy();
    f.editor.goodyPanel()->button(QStringLiteral("BRedactSet"))->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.form->settings().RedactColor, Colour(0x140AC8));
    EXPECT_EQ(s.CaptureImage, beforeColour) << "choosing the colour redacts nothing";
    EXPECT_EQ(s.History.undoCount(), undo + 1);

    f.editor.goodyPanel()->button(QStringLiteral("BRedact"))->click();
    EXPECT_EQ(s.History.undoCount(), undo + 2);
    EXPECT_EQ(s.CaptureImage.pixel(0, 0) & 0xFFFFFF, qRgb(200, 10, 20) & 0xFFFFFF);
    EXPECT_EQ(s.CaptureImage.pixel(100, 80) & 0xFFFFFF, qRgb(200, 10, 20) & 0xFFFFFF);
    f.editor.historyBar()->ButUndo->click();
    EXPECT_EQ(s.CaptureImage, beforeColour);
}
