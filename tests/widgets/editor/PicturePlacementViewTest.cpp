// A picture placed on the capture view through the view's own pointer and
// key routing: armed, placed by a click, committed or dropped.

#include "widgets/ViewHarness.h"

#include "editor/PlacedPicture.h"
#include "editor/toolbox/PicturePanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QComboBox>
#include <QIcon>
#include <QKeySequence>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct PlacementFixture : test::ViewHarness<> {
    PlacementFixture()
    {
        createView(QSize(200, 150));
        showDesktop(QSize(200, 150));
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

namespace {

bool blendButtonsEnabled(const TEditorForm &editor)
{
    return editor.picturePanel()->BBlendPic->isEnabled() && editor.picturePanel()->BBlendPicSet->isEnabled();
}

// The Picture tool chosen and a red 10 x 6 picture floating at (50, 40).
void floatRedPicture(PlacementFixture &f)
{
    f.editor.pressToolButton(ToolButton::Picture);
    ASSERT_TRUE(f.view->armLoadedPicture(redPicture()));
    f.click(QPoint(50, 40));
    ASSERT_TRUE(f.view->placement().floating());
}

} // namespace

TEST(PicturePlacementView, PictureControlsFollowThePlacement)
{
    PlacementFixture f;
    f.editor.pressToolButton(ToolButton::Picture);
    EXPECT_FALSE(blendButtonsEnabled(f.editor));
    EXPECT_FALSE(f.editor.picturePanel()->ComboBox1->isEnabled());

    ASSERT_TRUE(f.view->armLoadedPicture(redPicture()));
    EXPECT_FALSE(f.editor.picturePanel()->ComboBox1->isEnabled()) << "armed, not yet placed";
    f.click(QPoint(50, 40));
    EXPECT_TRUE(f.editor.picturePanel()->ComboBox1->isEnabled()) << "the flip box works on a floating picture";
    EXPECT_FALSE(blendButtonsEnabled(f.editor));

    // Esc drops: nothing to blend, nothing recorded.
    const int undo = f.session.History.undoCount();
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.editor.picturePanel()->ComboBox1->isEnabled());
    EXPECT_FALSE(blendButtonsEnabled(f.editor));
    EXPECT_EQ(f.session.History.undoCount(), undo);

    // Enter commits: the blend buttons come on, the flip box goes off.
    ASSERT_TRUE(f.view->armLoadedPicture(redPicture()));
    f.click(QPoint(50, 40));
    f.key(Qt::Key_Return);
    EXPECT_TRUE(blendButtonsEnabled(f.editor));
    EXPECT_FALSE(f.editor.picturePanel()->ComboBox1->isEnabled());
    EXPECT_EQ(f.session.History.undoCount(), undo + 1);
    EXPECT_EQ(f.session.UnderPictureBitmap.size(), QSize(10, 6)) << "what the picture covers, for the blend";

    // A new load, the Picture button again and Undo each turn them off.
    ASSERT_TRUE(f.view->armLoadedPicture(redPicture()));
    EXPECT_FALSE(blendButtonsEnabled(f.editor));
    f.click(QPoint(10, 10));
    f.key(Qt::Key_Return);
    ASSERT_TRUE(blendButtonsEnabled(f.editor));
    f.editor.pressToolButton(ToolButton::Picture);
    EXPECT_FALSE(blendButtonsEnabled(f.editor));
    ASSERT_TRUE(f.view->armLoadedPicture(redPicture()));
    f.click(QPoint(10, 10));
    f.key(Qt::Key_Return);
    ASSERT_TRUE(blendButtonsEnabled(f.editor));
    f.view->ButUndoClick();
    EXPECT_FALSE(blendButtonsEnabled(f.editor));
}

// Keys pressed while the toolbox is the active window: in the flip box
// Enter commits and Esc, Delete and "." drop; elsewhere in the toolbox Enter,
// Esc and "." act as on the view.  Other keys are left to the control.
TEST(PicturePlacementView, ToolboxKeysReachTheFloatingPicture)
{
    struct Case {
        int key;
        bool inFlipBox;
        bool floatsAfter;
        bool committed;
    } cases[] = {
        {Qt::Key_Return, true, false, true},   {Qt::Key_Enter, true, false, true},
        {Qt::Key_Escape, true, false, false},  {Qt::Key_Delete, true, false, false},
        {Qt::Key_Period, true, false, false},  {Qt::Key_A, true, true, false},
        {Qt::Key_Return, false, false, true},  {Qt::Key_Escape, false, false, false},
        {Qt::Key_Period, false, false, false},
    };
    for (const Case &c : cases) {
        PlacementFixture f;
        floatRedPicture(f);
        const QImage before = f.session.CaptureImage;
        const int undo = f.session.History.undoCount();
        if (c.inFlipBox)
            f.editor.picturePanel()->ComboBox1->setFocus();
        else
            f.editor.historyBar()->ButUndo->setFocus();
        ASSERT_EQ(f.editor.focusWidget() == f.editor.picturePanel()->ComboBox1, c.inFlipBox);
        QTest::keyClick(f.editor.windowHandle(), Qt::Key(c.key));
        const std::string what = QKeySequence(c.key).toString().toStdString() + (c.inFlipBox ? " in the flip box" : "");
        EXPECT_EQ(f.view->placement().floating(), c.floatsAfter) << what;
        EXPECT_EQ(f.view->Image2->isVisible(), c.floatsAfter) << what;
        EXPECT_EQ(f.session.History.undoCount(), undo + (c.committed ? 1 : 0)) << what;
        if (c.committed) {
            EXPECT_EQ(f.session.CaptureImage.pixel(52, 42), qRgb(255, 0, 0)) << what;
            EXPECT_TRUE(blendButtonsEnabled(f.editor)) << what;
        } else {
            EXPECT_EQ(f.session.CaptureImage, before) << what;
        }
    }
}

// Choosing another tool, or the zoom button, commits a floating picture;
// the Picture button itself leaves it floating.
TEST(PicturePlacementView, AnotherToolCommitsTheFloatingPicture)
{
    struct Case {
        QToolButton *TToolButtonPanel::*button;
        const char *name;
        bool commits;
    } cases[] = {{&TToolButtonPanel::ButSelRect, "Select", true}, {&TToolButtonPanel::ButPen, "Pencil", true},
                 {&TToolButtonPanel::ButErase, "Erase", true},    {&TToolButtonPanel::ButGoody, "Goodies", true},
                 {&TToolButtonPanel::ButZoom, "Zoom", true},      {&TToolButtonPanel::ButPicture, "Picture", false}};
    for (const Case &c : cases) {
        PlacementFixture f;
        floatRedPicture(f);
        const int undo = f.session.History.undoCount();
        // The zoom button is usable once the zoom window is there.
        (f.editor.toolButtons()->*c.button)->setEnabled(true);
        (f.editor.toolButtons()->*c.button)->click();
        EXPECT_EQ(f.view->placement().floating(), !c.commits) << c.name;
        EXPECT_EQ(f.session.History.undoCount(), undo + (c.commits ? 1 : 0)) << c.name;
        EXPECT_EQ(f.session.CaptureImage.pixel(52, 42) == qRgb(255, 0, 0), c.commits) << c.name;
    }
}

// Cursor 5 while a picture waits for its click, from a file or the
// clipboard, also when the pointer moves; placing it gives the cursor back.
TEST(PicturePlacementView, ArmedPictureShowsCursorFive)
{
    PlacementFixture f;
    const QCursor five(QIcon(QStringLiteral(":/cursors/5-stamp.svg")).pixmap(32, 32), 16, 26);
    const auto isFive = [&] {
        const QCursor c = f.host.cursor();
        return c.shape() == Qt::BitmapCursor && c.hotSpot() == five.hotSpot() &&
               c.pixmap().toImage() == five.pixmap().toImage();
    };
    f.editor.pressToolButton(ToolButton::Picture);
    ASSERT_TRUE(f.view->armLoadedPicture(redPicture()));
    EXPECT_TRUE(isFive());
    QTest::mouseMove(f.view->ScreenPaint, QPoint(70, 70));
    f.view->ScreenPaintMouseMove(QPoint(70, 70));
    EXPECT_TRUE(isFive()) << "a move over the view keeps it";
    f.click(QPoint(50, 40));
    EXPECT_FALSE(isFive()) << "placed";
    f.key(Qt::Key_Escape);

    f.editor.pressToolButton(ToolButton::Pen);
    f.view->armPastedPicture(redPicture().picture);
    EXPECT_TRUE(isFive());
    f.view->ScreenPaintMouseMove(QPoint(80, 70));
    EXPECT_TRUE(isFive()) << "the pencil's cursor waits until the paste is placed";
}
