/*
 * Exercises the arrow options dialog: its defaults and Reset, the live preview, Enter and Esc in
 * its spin boxes, and how OK and Cancel reach the settings used by the next arrow drag. The first
 * three tests build ArrowFormInputs by hand, construct the form and read pixels straight from
 * PaintBox1's picture. The last test goes through the toolbox, where the dialog runs modally.
 * There, whenArrowFormShows must be called before the click that opens the dialog, so its queued
 * answer runs inside the dialog's event loop.
 */
#include "widgets/ViewHarness.h"

#include "editor/ArrowForm.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/FigurePanel.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace orvex;

namespace {

// Opaque ARGB values; QImage::pixel on a Format_RGB32 image always returns an alpha byte of 0xFF,
// so these compare directly.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// Format_RGB32 keeps pixel() results opaque, matching kWhite and kBlack.
QImage white(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

// Reads the preview's picture rather than the screen, so the form never has to be shown.
QRgb previewAt(const TArrowForm &form, int x, int y)
{
    return form.PaintBox1->picture().pixel(x, y);
}

// The two overrides do nothing; these tests read only the markers recorded by FakeMarkers.
struct MarkerShell : test::FakeMarkers<ViewShell> {
    void commandsChanged() override {}
    void bringToForeground() override {}
};

// Runs `answer` on the arrow dialog once it is up (it runs modally).
void whenArrowFormShows(std::function<void(TArrowForm &)> answer)
{
    // A zero-delay timer fires only when an event loop spins, which here is the dialog's modal
    // loop, so activeModalWidget is the arrow form by then.
    QTimer::singleShot(0, [answer] {
        auto *form = qobject_cast<TArrowForm *>(QApplication::activeModalWidget());
        // A failing ASSERT returns from this lambda only, not from the test.
        ASSERT_NE(form, nullptr) << "no arrow dialog is up";
        answer(*form);
    });
}

} // namespace

TEST(ArrowForm, ResetPutsBackTheDefaultsAndThePreviewFollows)
{
    const QImage capture = white(320, 220);
    ArrowFormInputs in;
    in.capture = &capture;
    in.viewSize = QSize(320, 220);
    // A shape other than the defaults, so Reset has something to change.
    in.shape = ArrowShape{45, 30};
    // The open head's barbs leave their end pixels out (a line stops short
    // of its end point); the filled head covers them.
    const struct {
        ArrowTool::Head head;
        QPoint barb1, barb2;
        QRgb insideHead; // (57, 18): between the barbs, off the shaft
    } cases[] = {{ArrowTool::Head::Open, QPoint(54, 20), QPoint(66, 20), kWhite},
                 {ArrowTool::Head::Filled, QPoint(53, 21), QPoint(67, 21), kBlack}};
    for (const auto &c : cases) {
        in.head = c.head;
        TArrowForm form(in);
        // Every pixel position checked below assumes 96 PPI, so the loop stops if the form reports
        // another.
        ASSERT_EQ(form.PPI, 96) << "the points below are those of 96 PPI";
        EXPECT_EQ(form.windowTitle(), QStringLiteral("For arrow"));
        EXPECT_EQ(form.size(), QSize(239, 167));
        EXPECT_EQ(form.PaintBox1->size(), QSize(120, 93));
        EXPECT_EQ(form.CSpinAngle->value(), 45);
        EXPECT_EQ(form.CSpinLength->value(), 30);
        EXPECT_EQ(form.ButReset->toolTip(), QStringLiteral("by default"));
        // Kept to show that the preview is redrawn after Reset.
        const QImage wide = form.PaintBox1->picture();

        form.ButReset->click();
        EXPECT_EQ(form.CSpinAngle->value(), 30);
        EXPECT_EQ(form.CSpinLength->value(), 14);
        EXPECT_NE(form.PaintBox1->picture(), wide) << "the preview follows the reset";
        // After Reset (angle 30, length 14) the filled head reaches (53, 21) and (67, 21); the
        // open head's lines stop one pixel short, at (54, 20) and (66, 20).
        for (const QPoint p : {QPoint(60, 9), c.barb1, c.barb2, QPoint(60, 84)})
            EXPECT_EQ(previewAt(form, p.x(), p.y()), kBlack) << p.x() << "," << p.y();
        EXPECT_EQ(previewAt(form, 57, 18), c.insideHead);
        // (52, 22) is one step beyond the filled barb end (53, 21), so even the filled head leaves
        // it white.
        EXPECT_EQ(previewAt(form, 52, 22), kWhite) << "just past the barb's end";

        // A spin edit's change redraws at once: angle 0 lays both barbs on the shaft.
        form.CSpinAngle->setValue(0);
        // With angle 0 the barbs run down the shaft, so the old barb end (53, 21) is cleared while
        // (60, 23) on the shaft stays black.
        EXPECT_EQ(previewAt(form, 53, 21), kWhite);
        EXPECT_EQ(previewAt(form, 60, 23), kBlack);
    }
}

// The preview's background is cut from the capture around the centre of viewSize, (150, 100), not
// of the 320 x 220 capture. So preview (x, y) shows capture (150 + x, 100 + y).
TEST(ArrowForm, PreviewBackgroundIsTheMiddleOfTheView)
{
    const QImage capture = test::pattern(320, 220);
    ArrowFormInputs in;
    in.capture = &capture;
    in.viewSize = QSize(300, 200);
    in.pen = DrawPen{0xFFFF0000u, 3};
    TArrowForm form(in);
    EXPECT_EQ(previewAt(form, 2, 80), test::patternAt(150 + 2, 100 + 80));
    EXPECT_EQ(previewAt(form, 119, 0), test::patternAt(150 + 119, 100));
    // (61, 50) lies beside the shaft's middle column; only a pen 3 pixels wide reaches it, in the
    // pen's red.
    EXPECT_EQ(previewAt(form, 61, 50), 0xFFFF0000u) << "the pen's width and colour";
}

// Enter in a spin box moves the focus to OK without accepting; Esc moves it to Cancel without
// closing.
TEST(ArrowForm, EnterAndEscInASpinEditOnlyMoveTheFocus)
{
    const QImage capture = white(320, 220);
    ArrowFormInputs in;
    in.capture = &capture;
    TArrowForm form(in);
    form.show();
    EXPECT_EQ(form.focusWidget(), form.Button1) << "OK has the focus when the dialog shows";
    for (QSpinBox *box : {form.CSpinAngle, form.CSpinLength}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        // result() is still Rejected, the value a dialog starts with, so Enter did not accept.
        EXPECT_EQ(form.result(), QDialog::Rejected) << "not accepted";
        EXPECT_EQ(form.focusWidget(), form.Button1);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.focusWidget(), form.Button2);
    }
}

namespace {

struct ArrowViewFixture : test::ViewHarness<MarkerShell> {
    ArrowViewFixture()
    {
        createView(QSize(320, 220));
        // As the main window wires it.
        QObject::connect(&editor, &TEditorForm::arrowOptionsClicked, &editor,
                         [this](FigureKind kind) { openArrowOptions(editor, kind, session, settings, shell); });
        // A white desktop, so the arrow's pixels can be told apart from the background in kBlack
        // and kWhite checks.
        showDesktop(white(320, 220));
    }
    // A drag whose last move lands on the end point.
    void drag(QPoint from, QPoint to)
    {
        // Moves to the midpoint and then to the end, so the last move event lands exactly on the
        // end point before the release.
        press(from);
        QTest::mouseMove(view->ScreenPaint, (from + to) / 2);
        QTest::mouseMove(view->ScreenPaint, to);
        release(to);
    }
};

} // namespace

TEST(ArrowForm, OkStoresTheShapeThatTheNextArrowIsDrawnWith)
{
    ArrowViewFixture f;
    f.editor.pressToolButton(ToolButton::Figure);
    // Config2 stays disabled until Arrow 2 is chosen.
    EXPECT_FALSE(f.editor.figurePanel()->SButtonConfig2->isEnabled());

    // Arrow 1's "..." shows the open head; Cancel keeps the settings.
    f.editor.figurePanel()->SButtonArrow1->click();
    ASSERT_TRUE(f.editor.figurePanel()->SButtonConfig1->isEnabled());
    // Set inside the answer, so the test fails if the dialog never opened.
    bool shown = false;
    whenArrowFormShows([&](TArrowForm &form) {
        shown = true;
        EXPECT_EQ(f.shell.markers, QList<DialogMarker>{DialogMarker::Arrow});
        EXPECT_EQ(form.shape().angle, 30);
        EXPECT_EQ(form.shape().length, 14);
        EXPECT_EQ(previewAt(form, 54, 20), kBlack);
        EXPECT_EQ(previewAt(form, 57, 18), kWhite) << "an open head";
        form.CSpinAngle->setValue(90);
        form.Button2->click();
    });
    f.editor.figurePanel()->SButtonConfig1->click();
    EXPECT_TRUE(shown);
    // Cancel left the defaults 30 and 14 in place, although the angle had been changed to 90.
    EXPECT_EQ(f.settings.ArrowAngle, 30);
    EXPECT_EQ(f.settings.ArrowLength, 14);
    // The marker goes back to None once the dialog closes, whether by Cancel or OK.
    EXPECT_EQ(f.shell.markers.last(), DialogMarker::None);

    // Arrow 2's: 45 degrees and 20 pixels, OK.
    f.editor.figurePanel()->SButtonArrow2->click();
    ASSERT_TRUE(f.editor.figurePanel()->SButtonConfig2->isEnabled());
    shown = false;
    whenArrowFormShows([&](TArrowForm &form) {
        shown = true;
        EXPECT_EQ(previewAt(form, 53, 21), kBlack);
        EXPECT_EQ(previewAt(form, 57, 18), kBlack) << "a filled head";
        form.CSpinAngle->setValue(45);
        form.CSpinLength->setValue(20);
        form.Button1->click();
    });
    f.editor.figurePanel()->SButtonConfig2->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(f.settings.ArrowAngle, 45);
    EXPECT_EQ(f.settings.ArrowLength, 20);
    EXPECT_EQ(f.shell.markers.last(), DialogMarker::None);

    // To the right from (50, 100) to (150, 100): the barbs end at
    // (150 - trunc(20 cos 45), 100 -+ trunc(20 sin 45)) = (136, 86), (136, 114).
    f.drag(QPoint(50, 100), QPoint(150, 100));
    // (140, 93) and (140, 107) lie on the barbs. (135, 85) and (136, 84) lie past a barb's end,
    // (140, 89) lies outside the head, and (151, 100) lies beyond the tip.
    const QImage &img = f.session.CaptureImage;
    for (const QPoint p : {QPoint(150, 100), QPoint(136, 86), QPoint(136, 114), QPoint(140, 93), QPoint(140, 107)})
        EXPECT_EQ(img.pixel(p), kBlack) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(135, 85), QPoint(136, 84), QPoint(140, 89), QPoint(151, 100)})
        EXPECT_EQ(img.pixel(p), kWhite) << p.x() << "," << p.y();
    // The history holds one entry before any drawing; the arrow adds the second.
    EXPECT_EQ(f.session.History.undoCount(), 2);
}
