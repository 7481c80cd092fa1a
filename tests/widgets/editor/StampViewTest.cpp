/*
 * Tests the Stamp tool on the capture view by driving the view's own mouse, key and cursor
 * handling. StampFixture sets up a 320 x 220 view over a test pattern, opens the editor and
 * chooses the Stamp tool. An Alt drag picks a stamp without recording an undo step. Each later
 * click stamps a copy, records its own undo step and clips the copy at the picture's edges.
 * Holding Alt over the view grabs the pointer only while the Stamp tool is chosen.
 */
#include "widgets/ViewHarness.h"

#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/PreviewPanel.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct StampFixture : test::ViewHarness<> {
    StampFixture()
    {
        // The frame colour and width are set before createView, so the view exists only with these
        // settings.
        settings.FrameColor = 0x0000FF;
        settings.FrameWidth = 1;
        createView(QSize(320, 220));
        showDesktop(QSize(320, 220));
        editor.SpeedButShowEditorClick();
        editor.pressToolButton(ToolButton::Stamp);
    }
    // Alt held from before the press until after the release, as a user does it.
    void altDrag(QPoint from, QPoint to)
    {
        move(from, Qt::NoButton, Qt::AltModifier);
        press(from, Qt::AltModifier);
        // Read between the press and the first drag move, this is the cursor shown while the stamp
        // is being picked, not the one left after the release.
        pressCursor = view->ScreenPaint->parentWidget()->cursor().hotSpot();
        move((from + to) / 2, Qt::LeftButton, Qt::AltModifier);
        move(to, Qt::LeftButton, Qt::AltModifier);
        release(to, Qt::AltModifier);
    }
    void click(QPoint at)
    {
        // A move comes first, so the view gets a pointer move at the spot before the press, as it
        // would from a real click.
        move(at);
        ViewHarness::click(at);
    }
    QPoint cursorHotSpot() const { return host.cursor().hotSpot(); }
    QPoint pressCursor;
};

// The stamp cursor (5) and the picking cursor (6) by their hot spots.
const QPoint kStampCursor(16, 26);
// The two cursors are told apart by hot spot alone; cursorHotSpot reads the host's cursor to
// compare against these.
const QPoint kPickCursor(6, 21);

} // namespace

TEST(StampOnTheView, WithoutAStampAClickShowsTheMessageAndDrawsNothing)
{
    StampFixture f;
    const QImage before = f.session.CaptureImage;
    QString text, caption;
    // The click opens a modal box and blocks until it closes; a zero-delay timer runs inside that
    // box's event loop, records its text and title and accepts it so the click can return.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            caption = box->windowTitle();
            box->accept();
        }
    });
    f.click(QPoint(50, 60));
    EXPECT_EQ(text, QStringLiteral("At first, press the Alt key + the left button with the mouse and move the mouse in "
                                   "order to create the stamp."));
    EXPECT_EQ(caption, QStringLiteral("Tessaly"));
    EXPECT_EQ(f.session.CaptureImage, before);
    // One step is already on the history before anything is drawn; the refused click adds none.
    EXPECT_EQ(f.session.History.undoCount(), 1);
    EXPECT_EQ(f.editor.statusText(), QStringLiteral(" Stamp"));
    EXPECT_EQ(f.editor.statusAlignment(), Qt::AlignLeft);
    // Choosing the tool again shows an empty preview.
    f.editor.pressToolButton(ToolButton::Stamp);
    EXPECT_EQ(f.editor.previewPanel()->Image3->picture().pixel(0, 0), 0xFFFFFFFFu);
}

TEST(StampOnTheView, AltDragPicksAndEachClickStampsWithItsOwnUndoStep)
{
    StampFixture f;
    // Press at (10, 20), release at (40, 35): the rubber band's selection
    // is (11, 21) to (40, 35), 29 x 14 pixels.
    f.altDrag(QPoint(10, 20), QPoint(40, 35));
    EXPECT_EQ(f.pressCursor, kPickCursor) << "picking shows the Goodies cursor";
    EXPECT_EQ(f.cursorHotSpot(), kStampCursor);
    ASSERT_EQ(f.view->stamp().stamp().size(), QSize(29, 14));
    EXPECT_EQ(test::at(f.view->stamp().stamp(), 0, 0), test::patternAt(11, 21));
    EXPECT_EQ(f.session.History.undoCount(), 1) << "picking records nothing";
    EXPECT_TRUE(f.view->Shape1->isVisible()) << "the frame shows what was picked";
    EXPECT_EQ(f.view->Shape1->shape(), FrameShape::Rectangle);
    EXPECT_EQ(f.editor.previewPanel()->Image3->picture().pixel(0, 0), test::patternAt(11, 21))
        << "the toolbox's preview";
    EXPECT_EQ(f.editor.previewPanel()->Image3->picture().pixel(5, 3), test::patternAt(16, 24));

    const QImage picked = f.session.CaptureImage;
    f.click(QPoint(200, 150));
    const QImage &img = f.session.CaptureImage;
    // Corners and an inner point of the 29 x 14 stamp: the stamp pixel at offset d comes from
    // pattern pixel (11 + d.x, 21 + d.y), and (28, 13) is its last pixel.
    for (const QPoint d : {QPoint(0, 0), QPoint(28, 0), QPoint(0, 13), QPoint(28, 13), QPoint(7, 5)})
        EXPECT_EQ(test::at(img, 200 + d.x(), 150 + d.y()), test::patternAt(11 + d.x(), 21 + d.y()))
            << d.x() << "," << d.y();
    // The neighbours just outside the copy: column 199 and 229 = 200 + 29, row 149 and 164 = 150 +
    // 14 all keep the pattern.
    for (const QPoint p : {QPoint(199, 150), QPoint(229, 150), QPoint(200, 149), QPoint(200, 164)})
        EXPECT_EQ(test::at(img, p.x(), p.y()), test::patternAt(p.x(), p.y())) << "outside " << p.x() << "," << p.y();
    EXPECT_EQ(f.session.History.undoCount(), 2);
    EXPECT_FALSE(f.view->Shape1->isVisible());
    // After stamping, the selection is the whole 320 x 220 picture again.
    EXPECT_EQ(f.session.View.selection.rect(), QRect(0, 0, 320, 220));
    EXPECT_EQ(f.editor.statusText(), QStringLiteral(" Stamp"));
    const QImage once = f.session.CaptureImage;

    // At the corner the stamp is cut at the picture's edges.
    f.click(QPoint(310, 212));
    // A click at (310, 212) leaves room for 10 x 8 pixels, so the picture's last pixel (319, 219)
    // holds stamp pixel (9, 7), pattern (20, 28).
    EXPECT_EQ(test::at(f.session.CaptureImage, 319, 219), test::patternAt(11 + 9, 21 + 7));
    EXPECT_EQ(f.session.History.undoCount(), 3);

    // Each click is undone on its own, first back to the single stamp, then to the unchanged
    // pattern.
    f.view->ButUndoClick();
    EXPECT_EQ(f.session.CaptureImage, once);
    f.view->ButUndoClick();
    EXPECT_EQ(f.session.CaptureImage, picked);
    EXPECT_EQ(f.session.CaptureImage, test::pattern(320, 220));

    // The stamp outlives the capture; choosing the tool shows it again.
    f.editor.pressToolButton(ToolButton::Pen);
    f.editor.pressToolButton(ToolButton::Stamp);
    EXPECT_EQ(f.editor.previewPanel()->Image3->picture().pixel(0, 0), test::patternAt(11, 21));
}

TEST(StampOnTheView, AltOverTheViewHoldsThePointerOnlyForTheStampTool)
{
    // Window managers that move windows with Alt and a drag must not see the
    // press of a stamp pick.
    StampFixture f;
    QCursor::setPos(f.view->ScreenPaint->mapToGlobal(QPoint(100, 100)));
    // The Alt grab is checked only with the pointer really over the view.
    if (!f.view->ScreenPaint->rect().contains(f.view->ScreenPaint->mapFromGlobal(QCursor::pos())))
        GTEST_SKIP() << "this platform cannot place the pointer";
    QTest::keyPress(&f.editor, Qt::Key_Alt);
    // Alt pressed on the editor window makes the view grab the pointer, so a following Alt drag
    // reaches the view.
    EXPECT_EQ(QWidget::mouseGrabber(), f.view->ScreenPaint) << "Alt went to the toolbox, the view holds the pointer";
    f.altDrag(QPoint(10, 20), QPoint(40, 35));
    EXPECT_EQ(QWidget::mouseGrabber(), f.view->ScreenPaint) << "Alt is still down";
    QTest::keyRelease(&f.editor, Qt::Key_Alt);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Alt let go elsewhere (the release never came): the next move without
    // Alt gives the pointer back.
    QTest::keyPress(&f.editor, Qt::Key_Alt);
    ASSERT_EQ(QWidget::mouseGrabber(), f.view->ScreenPaint);
    // A move with no modifier releases the grab even though no Alt release arrived.
    f.move(QPoint(100, 100), Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    f.editor.pressToolButton(ToolButton::Pen);
    QTest::keyPress(&f.editor, Qt::Key_Alt);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "other tools leave Alt and the pointer alone";
    QTest::keyRelease(&f.editor, Qt::Key_Alt);
}
