#include "PatternImage.h"

#include "app/MainForm.h"
#include "editor/EditorForm.h"
#include "platform/fake/FakePlatform.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct ToolboxFixture {
    QTemporaryDir dir;
    FakePlatform fake = makeFakePlatform();
    TEditorForm editor;
    std::unique_ptr<TMainForm> form;

    ToolboxFixture()
    {
        fake.screen->screen = test::pattern(320, 240);
        fake.screen->work = QRect(0, 0, 320, 220);
        fake.registry->exists = true;
        fake.registry->writeDword(QStringLiteral("Menu"), MenuDefault);
        fake.registry->writeDword(QStringLiteral("Settings"), SettingsBits::Default);
        fake.registry->writeString(QStringLiteral("Path for file"), dir.path().toUtf8() + "/");
        form = std::make_unique<TMainForm>(fake.platform, QStringList{});
        AppWindows w;
        w.EditorForm = &editor;
        form->setWindows(w);
        form->runCommand(Command::CaptureDesktop);
    }
    ~ToolboxFixture()
    {
        if (form->session().viewShown())
            form->runCommand(Command::UndoCapture);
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
    f.editor.ButGoody->click();
    ASSERT_TRUE(f.editor.goodyButtons.contains(QStringLiteral("BInv")));
    f.editor.goodyButtons.value(QStringLiteral("BInv"))->click();
    const QImage &after = f.form->session().CaptureImage;
    EXPECT_EQ(after.pixel(10, 10) & 0xFFFFFF, ~before.pixel(10, 10) & 0xFFFFFF);
    EXPECT_EQ(f.form->session().History.undoCount(), 2);

    f.editor.goodyButtons.value(QStringLiteral("BGrey"))->click();
    const QRgb grey = f.form->session().CaptureImage.pixel(30, 20);
    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
    EXPECT_EQ(f.form->session().History.undoCount(), 3);
}
