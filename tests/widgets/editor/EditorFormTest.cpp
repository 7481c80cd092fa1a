/*
 * Tests the screen editor's tool window, TEditorForm, together with the free functions it relies
 * on: the magnifier's square, magnify and wheel helpers, and nudgeFrame. Some tests build a bare
 * form. Others go through ShownForm, so that geometry, mapToGlobal and the QWindow handle used for
 * key and wheel delivery are real. The form is driven by clicks, key clicks, wheel events and
 * direct calls, and its signals are watched through QSignalSpy. Expected sizes are written for 96
 * ppi and scaled by the form's PPI. The magnifier tests read source coordinates straight out of
 * coordinatePicture's colours.
 */
#include "editor/EditorForm.h"
#include "editor/toolbox/FrameNudge.h"
#include "editor/toolbox/Magnifier.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/FigurePanel.h"
#include "editor/toolbox/GoodyPanel.h"
#include "editor/toolbox/MagnifierPanel.h"
#include "editor/toolbox/PalettePanel.h"
#include "editor/toolbox/PicturePanel.h"
#include "editor/toolbox/PreviewPanel.h"
#include "editor/toolbox/ShapePanel.h"
#include "editor/toolbox/StatusPanel.h"
#include "editor/toolbox/TextPanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// A picture whose pixels tell where they come from: red = x, green = y.
QImage coordinatePicture(int w = 200, int h = 150)
{
    // Format_RGB32 stores each pixel as one 32-bit word, which is what makes the QRgb
    // reinterpretation of each scan line below valid.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Each channel holds x or y as long as both stay below 256, which the 200 x 150 default
        // ensures. Blue is fixed at 77, so a pixel taken from the picture can be told apart from
        // the backgrounds the tests use.
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(x, y, 77);
    }
    return img;
}

// Builds a purely vertical wheel event with an empty pixel delta and sends it to the form's
// QWindow, so it takes the same dispatch path as a real wheel turn; 120 is one notch.
void sendWheel(TEditorForm &form, int delta)
{
    // The position is local to the form, and mapToGlobal gives the matching screen position the
    // event also carries.
    const QPointF at(10, 10);
    QWheelEvent wheel(at, form.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.windowHandle(), &wheel);
}

// Shows the form and waits for it to be exposed, which is needed for tests that read real geometry
// or post input to windowHandle().
struct ShownForm {
    TEditorForm form;
    ShownForm()
    {
        form.show();
        // A fatal assertion cannot be used in a constructor, so an exposure failure is recorded
        // here and the test carries on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

} // namespace

TEST(EditorForm, StartsCollapsedWithSelectRectangleAndToggles)
{
    TEditorForm form;
    // All pixel expectations are written for 96 ppi and scaled from there; at 144 ppi the
    // collapsed frame of 114 x 152 becomes 171 x 228.
    const int ppi = form.PPI;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Screen Editor"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.statusText(), QStringLiteral(" Shape"));
    EXPECT_EQ(form.statusAlignment(), Qt::AlignLeft);
    EXPECT_TRUE(form.toolButtons()->ButSelRect->isChecked());
    EXPECT_TRUE(form.shapePanel()->BRectangle->isChecked());
    EXPECT_FALSE(form.toolButtons()->ButClear->isEnabled());
    EXPECT_FALSE(form.historyBar()->ButUndo->isEnabled());
    EXPECT_FALSE(form.historyBar()->ButRedo->isEnabled());
    EXPECT_TRUE(form.statusPanel()->ProgressB->isHidden());
    EXPECT_EQ(form.statusPanel()->ProgressB->minimum(), 0);
    EXPECT_EQ(form.statusPanel()->ProgressB->maximum(), 100);
    EXPECT_EQ(form.toolButtons()->ButSelRect->toolTip(), QStringLiteral("Select shape"));
    EXPECT_EQ(form.statusPanel()->SpeedButShowEditor->toolTip(), QStringLiteral("Editor"));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The form starts collapsed: only the magnifier and the status panel are laid out until the
    // editor button is pressed.
    EXPECT_TRUE(form.toolsArea()->isHidden());
    // The frame is placed 20 px (scaled) in from the screen's top-left corner.
    EXPECT_EQ(form.frameGeometry().topLeft() - form.screen()->geometry().topLeft(),
              QPoint(20 * ppi / 96, 20 * ppi / 96));
    EXPECT_EQ(form.frameGeometry().size(), QSize(114 * ppi / 96, 152 * ppi / 96));
    EXPECT_EQ(form.magnifierPanel()->height(), 103 * ppi / 96);
    EXPECT_EQ(form.statusPanel()->height(), 20 * ppi / 96);
    // The status panel ends on the form's last row, so it sits flush with the bottom edge.
    EXPECT_EQ(form.statusPanel()->geometry().bottom(), form.height() - 1);

    // The status panel's editor button toggles the tools area; expanding keeps the width and
    // raises the height to 468 px at 96 ppi.
    QTest::mouseClick(form.statusPanel()->SpeedButShowEditor, Qt::LeftButton);
    EXPECT_TRUE(form.toolsArea()->isVisible());
    EXPECT_EQ(form.frameGeometry().size(), QSize(114 * ppi / 96, 468 * ppi / 96));
    // Lets the expanded layout settle before child positions are read.
    QApplication::processEvents();
    // Every button of the tool bar is there, in order, and the tool panel
    // fits in the window.
    const char *const names[] = {"ButZoom", "ButSelRect", "ButPen",   "ButFigure", "ButErase", "ButStamp",
                                 "ButText", "ButPicture", "ButGoody", "ButPipi",   "ButClear"};
    // Starting at -1 lets the first button sit at y = 0. Each later button must then be strictly
    // lower, so the array's order is the order top to bottom.
    int lastTop = -1;
    for (const char *name : names) {
        auto *button = form.toolButtons()->ToolBar1->findChild<QToolButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GT(button->y(), lastTop) << name;
        lastTop = button->y();
    }
    // The last tool button, the Redo button and the last shape button are each mapped into form
    // coordinates; all three must lie inside the form, which shows the expanded height is enough.
    for (QWidget *w : {form.toolButtons()->ButClear, form.historyBar()->ButRedo, form.shapePanel()->BPolygon})
        EXPECT_TRUE(form.rect().contains(QRect(w->mapTo(&form, QPoint()), w->size()))) << w->objectName().toStdString();

    // A second click collapses the form back to exactly its starting size.
    QTest::mouseClick(form.statusPanel()->SpeedButShowEditor, Qt::LeftButton);
    EXPECT_TRUE(form.toolsArea()->isHidden());
    EXPECT_EQ(form.frameGeometry().size(), QSize(114 * ppi / 96, 152 * ppi / 96));
}

// Checks that the pointer mark is a child of Image1 and sits just off Image1's centre.
TEST(EditorForm, PointerMarkSitsAtTheMagnifierCentre)
{
    ShownForm f;
    const int ppi = f.form.PPI;
    const QWidget *image1 = f.form.magnifierPanel()->Image1;
    EXPECT_EQ(f.form.magnifierPanel()->Shape2->parentWidget(), image1);
    // The mark is 6 px square with left = width / 2 - 2 and top = height / 2 + 1; for a 113 x 103
    // image at 96 ppi that gives QRect(54, 52, 6, 6).
    EXPECT_EQ(f.form.magnifierPanel()->Shape2->geometry(),
              QRect(image1->width() / 2 - 2 * ppi / 96, image1->height() / 2 + ppi / 96, 6 * ppi / 96, 6 * ppi / 96));
    // The magnified picture matches Image1's size, so one picture pixel is one displayed pixel.
    EXPECT_EQ(f.form.magnifierPicture().size(), image1->size());
}

// Image1's pixel (dx, dy) shows the source pixel at the same fraction of the
// square: left + dx * side / width, top + dy * side / height.
TEST(Magnifier, SquareStretchedOntoTheWholeTarget)
{
    const QImage source = coordinatePicture();
    // side follows 20 - 2 * level: level 8 gives 4, and level -36 gives 92.
    struct Case {
        int level, side;
    };
    for (const Case c : {Case{0, 20}, Case{8, 4}, Case{-36, 92}}) {
        SCOPED_TRACE(c.level);
        const QPoint p(100, 70);
        const QRect sq = magnifier::square(p, c.level);
        // The square's left is p.x + level - 10 and its right is p.x - level + 9, so raising the
        // level shrinks it from both sides. At level 8 around x = 100 it covers 98..101.
        EXPECT_EQ(sq, QRect(p.x() + c.level - 10, p.y() + c.level - 10, c.side, c.side));
        // 113 x 103 is not a multiple of any side, so the truncating division in the mapping is
        // exercised.
        QImage target(113, 103, QImage::Format_RGB32);
        magnifier::magnifyInto(target, source, p, c.level, qRgb(0, 0, 0));
        const auto expected = [&](int dx, int dy) {
            // Level 0 around (100, 70) puts the square at (90, 60). Target pixel (56, 51) then
            // maps to (90 + 1120 / 113, 60 + 1020 / 103) = (99, 69).
            return qRgb(sq.left() + dx * c.side / 113, sq.top() + dy * c.side / 103, 77);
        };
        EXPECT_EQ(target.pixel(0, 0), qRgb(sq.left(), sq.top(), 77));
        // The last target pixel maps to the square's last pixel, because 112 * side / 113
        // truncates to side - 1; for side 20 that is 2240 / 113 = 19.
        EXPECT_EQ(target.pixel(112, 102), qRgb(sq.right(), sq.bottom(), 77));
        for (const QPoint d : {QPoint(56, 51), QPoint(30, 90), QPoint(100, 5)})
            EXPECT_EQ(target.pixel(d), expected(d.x(), d.y())) << d.x() << "," << d.y();
    }
}

TEST(Magnifier, PartsOutsideThePictureTakeTheBackground)
{
    // A 50 x 40 picture is small enough for a level-0 square to hang off either corner.
    const QImage source = coordinatePicture(50, 40);
    QImage target(100, 100, QImage::Format_RGB32);
    const QRgb background = qRgb(0xC0, 0xC0, 0xC0);
    // Near the top-left corner at level 0 the square starts at (-7, -8).
    magnifier::magnifyInto(target, source, QPoint(3, 2), 0, background);
    EXPECT_EQ(target.pixel(0, 0), background);
    EXPECT_EQ(target.pixel(99, 0), background);
    EXPECT_EQ(target.pixel(0, 99), background);
    EXPECT_EQ(target.pixel(35, 40), qRgb(0, 0, 77)); // (-7 + 35 * 20 / 100, -8 + 40 * 20 / 100)
    // 99 * 20 / 100 = 19, so the pixel reads (-7 + 19, -8 + 19) = (12, 11).
    EXPECT_EQ(target.pixel(99, 99), qRgb(12, 11, 77));
    // Beyond the bottom-right corner, and a picture that is not 32-bit.
    magnifier::magnifyInto(target, source.convertToFormat(QImage::Format_RGB888), QPoint(49, 39), 0, background);
    EXPECT_EQ(target.pixel(50, 50), qRgb(49, 39, 77));
    EXPECT_EQ(target.pixel(55, 55), background);
    // Here x maps to 48, which is inside, but y maps to 29 + 11 = 40, one row below the picture.
    EXPECT_EQ(target.pixel(45, 55), background);
    // The square lies wholly off the picture, so every target pixel takes the background,
    // including those filled by the earlier calls.
    magnifier::magnifyInto(target, source, QPoint(500, 500), 0, background);
    EXPECT_EQ(target.pixel(50, 50), background);
}

TEST(EditorForm, MagnifierRefreshFillsImage1FromTheSource)
{
    ShownForm f;
    const QImage source = coordinatePicture();
    f.form.setMagnifierSource(&source);
    // Level 8 gives a side of 4, so around (40, 30) the square covers 38..41 by 28..31, and those
    // are the corner colours checked below.
    f.form.setMagnifierLevel(8);
    f.form.refreshMagnifier(40, 30);
    const QImage &shown = f.form.magnifierPicture();
    ASSERT_EQ(shown.size(), f.form.magnifierPanel()->Image1->size());
    EXPECT_EQ(shown.pixel(0, 0), qRgb(38, 28, 77));
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(41, 31, 77));
    // The pointer mark covers the pointer's own pixel.
    EXPECT_EQ(shown.pixel(f.form.magnifierPanel()->Shape2->geometry().center()), qRgb(40, 30, 77));
}

TEST(Magnifier, WheelLevels)
{
    // A step is 120 divided by the wheel's scroll lines, so three lines give 40; zero lines gives
    // a step of 0.
    EXPECT_EQ(magnifier::wheelStep(3), 40);
    EXPECT_EQ(magnifier::wheelStep(0), 0);
    struct Case {
        int level, delta, step, expected;
    };
    // Read together, the cases give a level of level + delta / step, truncated and held to -36..8.
    // For example, 6 + 3 stops at 8, and 39 / 40 adds nothing. With a zero step the level jumps
    // straight to the limit in the wheel's direction, and a zero delta leaves it unchanged.
    const Case cases[] = {
        {0, 120, 40, 3},      {0, -120, 40, -3}, {0, 39, 40, 0},    {6, 120, 40, 8}, {8, 120, 40, 8},
        {-35, -120, 40, -36}, {0, 120, 0, 8},    {0, -120, 0, -36}, {3, 0, 0, 3},    {0, 240, 120, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(magnifier::levelAfterWheel(c.level, c.delta, c.step), c.expected)
            << c.level << " " << c.delta << " " << c.step;
}

TEST(EditorForm, WheelOverTheToolboxChangesTheLevelAndRefreshes)
{
    // Set before the form is built so that its wheel step comes out as 120 / 3 = 40, making one
    // notch worth three levels.
    QApplication::setWheelScrollLines(3);
    ShownForm f;
    ASSERT_EQ(f.form.wheelStep(), 40);
    const QImage source = coordinatePicture();
    f.form.setMagnifierSource(&source);
    // At level 0 the square around (100, 70) starts at (90, 60), which is the first pixel's
    // colour.
    f.form.refreshMagnifier(100, 70);
    EXPECT_EQ(f.form.magnifierPicture().pixel(0, 0), qRgb(90, 60, 77));
    sendWheel(f.form, 120);
    EXPECT_EQ(f.form.magnifierLevel(), 3);
    // Refreshed at the last point with the new level: the square starts at
    // 100 + 3 - 10.
    EXPECT_EQ(f.form.magnifierPicture().pixel(0, 0), qRgb(93, 63, 77));
    // Five more notches would take the level from 3 to 18, but it stops at 8.
    for (int i = 0; i < 5; ++i)
        sendWheel(f.form, 120);
    EXPECT_EQ(f.form.magnifierLevel(), 8);
    // Twenty notches down from 8 would reach -52; the level is held at -36.
    for (int i = 0; i < 20; ++i)
        sendWheel(f.form, -120);
    EXPECT_EQ(f.form.magnifierLevel(), -36);
    // Moving over the magnifier puts the level back to 0.
    QTest::mouseMove(f.form.magnifierPanel()->Image1, QPoint(5, 5));
    EXPECT_EQ(f.form.magnifierLevel(), 0);
}

TEST(EditorForm, UndoRedoButtonStates)
{
    TEditorForm form;
    struct Case {
        int undo, redo;
        bool on, undoEnabled, redoEnabled;
    };
    // Undo needs a count of at least 2 and Redo a count of at least 1, and switching off disables
    // both whatever the counts; an undo count of 1 leaves Undo disabled.
    const Case cases[] = {
        {1, 0, true, false, false}, {2, 0, true, true, false},   {1, 1, true, false, true},
        {11, 3, true, true, true},  {5, 2, false, false, false}, {0, 0, true, false, false},
    };
    for (const Case &c : cases) {
        form.updateUndoButtons(c.undo, c.redo, c.on);
        EXPECT_EQ(form.historyBar()->ButUndo->isEnabled(), c.undoEnabled) << c.undo << " " << c.redo << " " << c.on;
        EXPECT_EQ(form.historyBar()->ButRedo->isEnabled(), c.redoEnabled) << c.undo << " " << c.redo << " " << c.on;
    }
    QSignalSpy undo(&form, &TEditorForm::undoClicked);
    QSignalSpy redo(&form, &TEditorForm::redoClicked);
    QSignalSpy clearAll(&form, &TEditorForm::clearAllClicked);
    // Enables only Undo, so the Redo click below checks that a disabled button emits nothing.
    form.updateUndoButtons(2, 0, true);
    form.historyBar()->ButUndo->click();
    form.historyBar()->ButRedo->click(); // disabled: no signal
    form.historyBar()->ButClearAll->click();
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(redo.count(), 0);
    EXPECT_EQ(clearAll.count(), 1);
}

TEST(EditorForm, ShapeButtonsAreExclusiveAndReported)
{
    ShownForm f;
    // Expands the form first so that the shape panel is visible and can receive mouse clicks.
    QTest::mouseClick(f.form.statusPanel()->SpeedButShowEditor, Qt::LeftButton);
    QSignalSpy chosen(&f.form, &TEditorForm::selectionShapeChosen);
    QTest::mouseClick(f.form.shapePanel()->BEllipse, Qt::LeftButton);
    EXPECT_TRUE(f.form.shapePanel()->BEllipse->isChecked());
    EXPECT_FALSE(f.form.shapePanel()->BRectangle->isChecked());
    EXPECT_EQ(f.form.currentShape(), TEditorForm::Shape::Ellipse);
    // Pressing a shape from code also emits selectionShapeChosen, which is why the spy ends with
    // three entries.
    f.form.pressShapeButton(TEditorForm::Shape::Polygon);
    EXPECT_TRUE(f.form.shapePanel()->BPolygon->isChecked());
    EXPECT_FALSE(f.form.shapePanel()->BEllipse->isChecked());
    // Choosing the shape already down is reported again.
    QTest::mouseClick(f.form.shapePanel()->BPolygon, Qt::LeftButton);
    EXPECT_TRUE(f.form.shapePanel()->BPolygon->isChecked());
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen.at(0).at(0).value<TEditorForm::Shape>(), TEditorForm::Shape::Ellipse);
    EXPECT_EQ(chosen.at(1).at(0).value<TEditorForm::Shape>(), TEditorForm::Shape::Polygon);
    EXPECT_EQ(chosen.at(2).at(0).value<TEditorForm::Shape>(), TEditorForm::Shape::Polygon);

    QSignalSpy cleared(&f.form, &TEditorForm::clearRectangleClicked);
    // Clear starts disabled, so this click emits nothing until setClearEnabled turns it on.
    QTest::mouseClick(f.form.toolButtons()->ButClear, Qt::LeftButton);
    EXPECT_EQ(cleared.count(), 0);
    f.form.setClearEnabled(true);
    QTest::mouseClick(f.form.toolButtons()->ButClear, Qt::LeftButton);
    EXPECT_EQ(cleared.count(), 1);
}

TEST(EditorForm, ResetChoosesSelectAndRectangleAndHides)
{
    ShownForm f;
    QTest::mouseClick(f.form.statusPanel()->SpeedButShowEditor, Qt::LeftButton);
    f.form.pressShapeButton(TEditorForm::Shape::RoundRect);
    // Sets a status different from the default so the reset can be seen to restore " Shape" with
    // left alignment.
    f.form.setStatusText(QStringLiteral("640 x 480"), Qt::AlignHCenter);
    // The spies are made after the setup, so they count only what the reset emits: one tool change
    // and one shape choice.
    QSignalSpy tool(&f.form, &TEditorForm::toolChanged);
    QSignalSpy shape(&f.form, &TEditorForm::selectionShapeChosen);
    f.form.resetToSelectRectangle();
    EXPECT_FALSE(f.form.isVisible());
    EXPECT_TRUE(f.form.toolButtons()->ButSelRect->isChecked());
    EXPECT_TRUE(f.form.shapePanel()->BRectangle->isChecked());
    EXPECT_FALSE(f.form.shapePanel()->BRoundRect->isChecked());
    EXPECT_EQ(f.form.currentTool(), TEditorForm::Tool::Select);
    EXPECT_EQ(f.form.currentShape(), TEditorForm::Shape::Rectangle);
    ASSERT_EQ(tool.count(), 1);
    EXPECT_EQ(tool.at(0).at(0).value<TEditorForm::Tool>(), TEditorForm::Tool::Select);
    ASSERT_EQ(shape.count(), 1);
    EXPECT_EQ(shape.at(0).at(0).value<TEditorForm::Shape>(), TEditorForm::Shape::Rectangle);
    EXPECT_EQ(f.form.statusText(), QStringLiteral(" Shape"));
    EXPECT_EQ(f.form.statusAlignment(), Qt::AlignLeft);
    // The shape panel stays visible relative to the form even though the form itself is hidden by
    // the reset.
    EXPECT_TRUE(f.form.shapePanel()->isVisibleTo(&f.form));
}

TEST(EditorForm, KeysNudgeOnlyWithKeyPreview)
{
    ShownForm f;
    QSignalSpy nudge(&f.form, &TEditorForm::nudgeSelection);
    QSignalSpy clearAll(&f.form, &TEditorForm::clearAllClicked);
    QWindow *window = f.form.windowHandle();

    // Keys go to the QWindow, as real key presses would. With key preview off, neither the arrow
    // key nor Delete has any effect.
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Delete);
    EXPECT_EQ(nudge.count(), 0);
    EXPECT_EQ(clearAll.count(), 0);
    EXPECT_FALSE(f.form.toolButtons()->ButClear->isEnabled());

    f.form.setKeyPreview(true);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int dx, dy;
    };
    // Arrows and keypad 6, 4, 8 and 2 move one pixel. Keys with no direction, such as 6 without
    // the keypad modifier or A, still emit exactly one nudge, with (0, 0).
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, 1, 0},  {Qt::Key_Left, Qt::NoModifier, -1, 0},
        {Qt::Key_Up, Qt::NoModifier, 0, -1},    {Qt::Key_Down, Qt::NoModifier, 0, 1},
        {Qt::Key_6, Qt::KeypadModifier, 1, 0},  {Qt::Key_4, Qt::KeypadModifier, -1, 0},
        {Qt::Key_8, Qt::KeypadModifier, 0, -1}, {Qt::Key_2, Qt::KeypadModifier, 0, 1},
        {Qt::Key_6, Qt::NoModifier, 0, 0},      {Qt::Key_A, Qt::NoModifier, 0, 0},
    };
    for (const Case &c : cases) {
        nudge.clear();
        // Clear is disabled before each key, so a later check that it is enabled shows that the
        // key itself turned it on.
        f.form.setClearEnabled(false);
        QTest::keyClick(window, c.key, c.mods);
        ASSERT_EQ(nudge.count(), 1) << c.key;
        EXPECT_EQ(nudge.at(0).at(0).toInt(), c.dx) << c.key;
        EXPECT_EQ(nudge.at(0).at(1).toInt(), c.dy) << c.key;
        EXPECT_TRUE(f.form.toolButtons()->ButClear->isEnabled()) << c.key;
    }
    nudge.clear();
    // Delete and keypad period each emit clearAllClicked once, and neither of them nudges.
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(clearAll.count(), 2);
    EXPECT_EQ(nudge.count(), 0);
}

TEST(FrameNudge, StopsAtTheViewEdges)
{
    const QSize view(100, 80);
    struct Case {
        QRect frame;
        int dx, dy;
        QRect expected;
    };
    // In a 100 x 80 view, a frame's x stays in 0..100 - width and its y in 0..80 - height; a
    // 20-wide frame at x = 80 already touches the right edge.
    const Case cases[] = {
        {QRect(10, 10, 20, 20), 1, 0, QRect(11, 10, 20, 20)},
        {QRect(79, 10, 20, 20), 1, 0, QRect(80, 10, 20, 20)},
        {QRect(80, 10, 20, 20), 1, 0, QRect(80, 10, 20, 20)}, // right edge reached
        {QRect(1, 10, 20, 20), -1, 0, QRect(0, 10, 20, 20)},
        {QRect(0, 10, 20, 20), -1, 0, QRect(0, 10, 20, 20)}, // stops at 0
        {QRect(10, 0, 20, 20), 0, -1, QRect(10, 0, 20, 20)},
        {QRect(10, 59, 20, 21), 0, 1, QRect(10, 59, 20, 21)}, // bottom edge reached
        {QRect(10, 58, 20, 21), 0, 1, QRect(10, 59, 20, 21)},
        {QRect(80, 5, 20, 20), 1, 1, QRect(80, 6, 20, 20)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nudgeFrame(c.frame, c.dx, c.dy, view), c.expected)
            << c.frame.x() << "," << c.frame.y() << " " << c.dx << "," << c.dy;
}

TEST(EditorForm, ToolButtonsShowTheirPanelsAndStatus)
{
    struct Case {
        // A pointer to member lets one table name each button of the tool panel.
        QToolButton *TToolButtonPanel::*button;
        const char *panel; // null: no option panel
        bool sizeShown;
        bool pipi;
        const char *status;
    };
    const Case cases[] = {
        {&TToolButtonPanel::ButPen, nullptr, true, true, " Pencil"},
        {&TToolButtonPanel::ButFigure, "PanelFigure", true, true, " Line and others"},
        {&TToolButtonPanel::ButErase, nullptr, true, false, " Erase"},
        {&TToolButtonPanel::ButStamp, nullptr, false, false, " Stamp"},
        {&TToolButtonPanel::ButText, "PanelText", true, false, " Text"},
        {&TToolButtonPanel::ButPicture, "PanelImage", false, false, " Picture"},
        {&TToolButtonPanel::ButGoody, "PanelGoody", false, false, " Goodies"},
        {&TToolButtonPanel::ButSelRect, "PanelSelRect", false, false, " Shape"},
    };
    TEditorForm form;
    QSignalSpy switched(&form, &TEditorForm::toolSwitched);
    // These are the five option panels. For each tool, at most one is visible, matched by its
    // objectName.
    QWidget *panels[] = {form.shapePanel(), form.figurePanel(), form.textPanel(), form.picturePanel(),
                         form.goodyPanel()};
    for (const Case &c : cases) {
        QToolButton *b = form.toolButtons()->*c.button;
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        b->click();
        EXPECT_TRUE(b->isChecked());
        for (QWidget *panel : panels)
            EXPECT_EQ(!panel->isHidden(), c.panel && panel->objectName() == QLatin1String(c.panel))
                << b->objectName().toStdString() << " " << panel->objectName().toStdString();
        // Only pen, figure, erase and text show the size panel, and only pen and figure enable
        // ButPipi.
        EXPECT_EQ(!form.sizePanel()->isHidden(), c.sizeShown) << b->objectName().toStdString();
        EXPECT_EQ(form.toolButtons()->ButPipi->isEnabled(), c.pipi) << b->objectName().toStdString();
        EXPECT_EQ(form.statusText(), QString::fromLatin1(c.status));
    }
    // Every click emits one toolSwitched, including the final SelRect click, because by then
    // another tool is down.
    EXPECT_EQ(switched.count(), int(std::size(cases)));
    // The zoom button opens its window whatever the tool.
    EXPECT_TRUE(form.toolButtons()->ButZoom->isEnabled());
}

TEST(EditorForm, WidthButtonsStopAtOneAndFifteen)
{
    TEditorForm form;
    // Expands the form before showing it so that the size panel is part of the laid-out tools
    // area.
    form.SpeedButShowEditorClick();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.toolButtons()->ButPen->click();
    EXPECT_EQ(form.sizePanel()->Panel8->text(), QStringLiteral("1"));
    EXPECT_FALSE(form.sizePanel()->SpeedButDown->isEnabled());
    EXPECT_TRUE(form.sizePanel()->SpeedButUp->isEnabled());
    // The loop stops as soon as Up disables itself, and the cap of 20 stops it if that never
    // happens; going from 1 to 15 takes 14 clicks.
    for (int i = 0; i < 20 && form.sizePanel()->SpeedButUp->isEnabled(); ++i)
        form.sizePanel()->SpeedButUp->click();
    EXPECT_EQ(form.sizePanel()->Panel8->text(), QStringLiteral("15"));
    EXPECT_EQ(form.pen().width, 15);
    EXPECT_FALSE(form.sizePanel()->SpeedButUp->isEnabled());
    EXPECT_TRUE(form.sizePanel()->SpeedButDown->isEnabled());
    // The line preview follows the width: 7 rows above its middle are in
    // the pen now.
    const QImage &preview = form.previewPanel()->Image3->picture();
    ASSERT_GT(preview.height(), 22);
    // 0xFF000000 is opaque black, that is, pen colour at row 9 in the preview's middle column.
    EXPECT_EQ(preview.pixel(preview.width() / 2, 9), 0xFF000000u);
}

TEST(EditorForm, ArrowDotsButtonsOnlyBesideTheChosenArrow)
{
    TEditorForm form;
    QSignalSpy options(&form, &TEditorForm::arrowOptionsClicked);
    form.toolButtons()->ButFigure->click();
    struct Case {
        QToolButton *TFigurePanel::*button;
        bool config1, config2;
    };
    // Each dots button is enabled only beside its own arrow; the round-end and plain line choices
    // disable both.
    for (const Case c :
         {Case{&TFigurePanel::SButtonArrow1, true, false}, Case{&TFigurePanel::SButtonArrow2, false, true},
          Case{&TFigurePanel::SButtonRound, false, false}, Case{&TFigurePanel::SButtonLine, false, false}}) {
        (form.figurePanel()->*c.button)->click();
        EXPECT_EQ(form.figurePanel()->SButtonConfig1->isEnabled(), c.config1)
            << (form.figurePanel()->*c.button)->objectName().toStdString();
        EXPECT_EQ(form.figurePanel()->SButtonConfig2->isEnabled(), c.config2)
            << (form.figurePanel()->*c.button)->objectName().toStdString();
    }
    form.figurePanel()->SButtonArrow2->click();
    form.figurePanel()->SButtonConfig2->click();
    // The options signal carries the FigureKind of the arrow whose dots were clicked.
    ASSERT_EQ(options.count(), 1);
    EXPECT_EQ(options.at(0).at(0).value<FigureKind>(), FigureKind::Arrow2);
}

TEST(EditorForm, GoodiesAndPictureButtonsReportWhatTheyStandFor)
{
    TEditorForm form;
    QSignalSpy effects(&form, &TEditorForm::effectClicked);
    QSignalSpy dialogs(&form, &TEditorForm::effectDialogClicked);
    QSignalSpy transforms(&form, &TEditorForm::transformClicked);
    QSignalSpy picture(&form, &TEditorForm::selectPictureClicked);
    // Switches to the goodies tool so that its panel is the one showing before the lookups.
    form.toolButtons()->ButGoody->click();
    // Every effect button and its "..." stand for the same effect.
    const struct {
        const char *button;
        const char *dialog; // null: none
        EffectKind kind;
    } goodies[] = {
        {"BInv", nullptr, EffectKind::Inverse},         {"BGrey", nullptr, EffectKind::Grey},
        {"BSharp", "BSharpSet", EffectKind::Sharpness}, {"BGauss", "BGaussSet", EffectKind::Smooth},
        {"BRelief", "BReliefSet", EffectKind::Relief},  {"BRgb", "BRgbSet", EffectKind::Rgb},
        {"BHls", "BHlsSet", EffectKind::Hls},           {"BBlend", "BBlendSet", EffectKind::ColorBlend},
        {"BGcorr", "BGcorrSet", EffectKind::Gamma},     {"BPixelate", "BPixelateSet", EffectKind::Pixelate},
        {"BRedact", "BRedactSet", EffectKind::Redact},
    };
    for (const auto &g : goodies) {
        SCOPED_TRACE(g.button);
        // Buttons are looked up by objectName; the ASSERT stops the loop before a missing button
        // is clicked.
        ASSERT_TRUE(form.goodyPanel()->button(QLatin1String(g.button)));
        form.goodyPanel()->button(QLatin1String(g.button))->click();
        ASSERT_EQ(effects.count(), 1);
        // takeFirst empties the spy, so the next button's count of 1 refers to that button alone.
        EXPECT_EQ(effects.takeFirst().at(0).value<EffectKind>(), g.kind);
        if (!g.dialog) {
            // Effects without a dialog have no "<name>Set" button at all.
            EXPECT_FALSE(form.goodyPanel()->button(QLatin1String(g.button) + QLatin1String("Set")));
            continue;
        }
        ASSERT_TRUE(form.goodyPanel()->button(QLatin1String(g.dialog)));
        form.goodyPanel()->button(QLatin1String(g.dialog))->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.takeFirst().at(0).value<EffectKind>(), g.kind);
    }
    // Rotate emits only transformClicked. The empty spies also show that each effect click was
    // taken out of its spy.
    form.goodyPanel()->button(QStringLiteral("ButRotate"))->click();
    EXPECT_EQ(transforms.count(), 1);
    EXPECT_TRUE(effects.isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());
    form.toolButtons()->ButPicture->click();
    // Selecting a picture only emits the request; the blend button and the combo box stay
    // disabled.
    form.picturePanel()->BSelectImage->click();
    EXPECT_EQ(picture.count(), 1);
    EXPECT_FALSE(form.picturePanel()->BBlendPic->isEnabled());
    EXPECT_FALSE(form.picturePanel()->ComboBox1->isEnabled());
}

TEST(EditorForm, TextChecksDriveTheColourTargetsAndTheBorderWidth)
{
    TEditorForm form;
    form.toolButtons()->ButText->click();
    // The border check starts on, so the size panel shows for the border width.
    EXPECT_TRUE(form.textPanel()->CheckBox2->isChecked());
    EXPECT_FALSE(form.sizePanel()->isHidden()) << "the border has a width";
    // Turning the border off hides the size panel and disables the border colour target.
    form.textPanel()->CheckBox2->click(); // border off
    EXPECT_TRUE(form.sizePanel()->isHidden());
    EXPECT_FALSE(form.textPanel()->Rborder->isEnabled());
    // With transparency on as well, no colour target is left, and the palette's colour is hidden.
    form.textPanel()->CheckBox1->click(); // transparent on: no colour target left
    EXPECT_FALSE(form.textPanel()->Rback->isEnabled());
    EXPECT_TRUE(form.palettePanel()->PColor->isHidden());
    // Turning the border back on re-enables its target, checks it, and brings back the palette
    // colour.
    form.textPanel()->CheckBox2->click(); // border back on
    EXPECT_TRUE(form.textPanel()->Rborder->isEnabled());
    EXPECT_TRUE(form.textPanel()->Rborder->isChecked());
    EXPECT_FALSE(form.palettePanel()->PColor->isHidden());
}
