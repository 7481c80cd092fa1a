// A picture placed on the capture view through the view's own pointer and
// key routing: armed, placed by a click, committed or dropped.

#include "PatternImage.h"

#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/PlacedPicture.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct CountingViewShell : ViewShell {
    int changes = 0;
    void commandsChanged() override { ++changes; }
    void bringToForeground() override {}
};

struct PlacementFixture {
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    CaptureSession session;
    CountingViewShell shell;
    QWidget host;
    TEditorForm editor;
    std::unique_ptr<CaptureViewController> view;

    PlacementFixture()
    {
        host.resize(200, 150);
        view = std::make_unique<CaptureViewController>(fake.platform, settings, session, &host, shell);
        view->setEditor(&editor);
        session.phase = CapturePhase::DesktopView;
        session.CaptureImage = test::pattern(200, 150);
        session.OriginalImage = session.CaptureImage;
        session.History = EditHistory(10, true);
        session.History.addFirstSnapshot(session.CaptureImage);
        view->beginDesktopPicture(QRect(0, 0, 200, 150));
        host.show();
        view->showToolbox(false);
    }
    void click(QPoint at)
    {
        QTest::mousePress(view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view->ScreenPaint, Qt::LeftButton, Qt::NoModifier, at);
    }
    void key(int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&host, &press);
    }
};

PictureLoad redPicture()
{
    QImage red(10, 6, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    PictureLoad load;
    load.outcome = PictureLoad::Outcome::Loaded;
    load.format = PictureFormat::Png;
    load.picture = red;
    return load;
}

} // namespace

TEST(PicturePlacementView, FilePictureWaitsForThePictureToolAndEnterCommitsOnce)
{
    PlacementFixture f;
    const QImage before = f.session.CaptureImage;
    ASSERT_TRUE(f.view->armLoadedPicture(redPicture()));
    // With the Select tool a click is the tool's own.
    f.click(QPoint(50, 40));
    EXPECT_FALSE(f.view->placement().floating());
    EXPECT_TRUE(f.view->placement().fileArmed());

    // A paste takes over; any tool places it.
    f.view->armPastedPicture(redPicture().picture);
    EXPECT_FALSE(f.view->placement().fileArmed());
    f.click(QPoint(50, 40));
    ASSERT_TRUE(f.view->placement().floating());
    EXPECT_TRUE(f.view->Image2->isVisible());
    EXPECT_EQ(f.view->Image2->geometry(), QRect(50, 40, 10, 6));
    EXPECT_EQ(f.session.CaptureImage, before) << "floating, not yet committed";

    const int undo = f.session.History.undoCount();
    f.key(Qt::Key_Return);
    EXPECT_FALSE(f.view->Image2->isVisible());
    EXPECT_EQ(f.session.History.undoCount(), undo + 1);
    EXPECT_TRUE(f.view->placement().blendEnabled());
    EXPECT_EQ(f.session.CaptureImage.pixel(55, 43), qRgb(255, 0, 0));
    EXPECT_EQ(f.session.CaptureImage.pixel(49, 43), before.pixel(49, 43));
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.session.History.undoCount(), undo + 1) << "nothing floats any more";
}

TEST(PicturePlacementView, PastedPictureIsPlacedByAnyToolAndEscRecordsNothing)
{
    PlacementFixture f;
    const QImage before = f.session.CaptureImage;
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    f.view->armPastedPicture(blue);
    EXPECT_EQ(f.editor.statusText(), QStringLiteral(" From clipboard"));
    f.click(QPoint(20, 20));
    ASSERT_TRUE(f.view->placement().floating());
    const int undo = f.session.History.undoCount();
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.view->Image2->isVisible());
    EXPECT_EQ(f.session.CaptureImage, before);
    EXPECT_EQ(f.session.History.undoCount(), undo);

    // Placed again, the next click commits it where it floats.
    f.view->armPastedPicture(blue);
    f.click(QPoint(30, 30));
    f.click(QPoint(150, 100));
    EXPECT_EQ(f.session.History.undoCount(), undo + 1);
    EXPECT_EQ(f.session.CaptureImage.pixel(31, 31), qRgb(0, 0, 255));
    EXPECT_EQ(f.session.CaptureImage.pixel(151, 101), before.pixel(151, 101));
}
