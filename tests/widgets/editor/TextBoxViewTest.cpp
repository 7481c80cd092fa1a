/*
 * Tests the Text tool on the capture view. TextView sets up a 320 x 220 desktop picture with a box
 * width of 120 and the Text tool chosen; a click opens an edit box a quarter of the pointer height
 * above the click, and typing draws nothing until Enter. Enter draws the text with drawTextBox and
 * records a step; Esc or empty text draws nothing. Switching tools or pasting a picture draws an
 * open box first, while Clear All, Undo and ending the view drop it. Other tests follow the
 * toolbox's colour, font, width, transparency and palette options and the dragging of the box into
 * what is drawn.
 */
#include "widgets/ViewHarness.h"

#include "editor/TextBox.h"
#include "editor/TextFontForm.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/PalettePanel.h"
#include "editor/toolbox/PreviewPanel.h"
#include "editor/toolbox/TextPanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// The view with its toolbox over a desktop picture, the Text tool chosen.
struct TextView : test::ViewHarness<> {
    QImage original;

    TextView()
    {
        // The box width setting; every box opened by a click starts 120 wide.
        settings.TextWidth = 120;
        createView(QSize(320, 220));
        showDesktop(QSize(320, 220));
        // The picture as shown, before any text; the tests compare every result against it.
        original = session.CaptureImage;
        editor.pressToolButton(ToolButton::Text);
    }
    TTextEdit *edit() const { return view->textBox().Edit1(); }
    // A click at `at`, then the keys typed into the box that opened.
    void type(QPoint at, const QString &text)
    {
        click(at);
        // A new box opens showing the last text, selected, so it is cleared before the keys are
        // typed.
        edit()->clear();
        QTest::keyClicks(edit(), text);
    }
    void key(Qt::Key k) { QTest::keyClick(edit(), k); }
};

// The pixels that differ between two pictures of one size.
QRect changedArea(const QImage &a, const QImage &b)
{
    // The union of 1 x 1 rects of every differing pixel; it stays empty when the two pictures
    // match. The loops use a's size, so b must be at least as large.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

TEST(TextBoxView, ClickOpensTheBoxAQuarterPointerAboveAndEnterDrawsItThere)
{
    struct Case {
        const char *name;
        bool multi, border;
        QString text;
    };
    const Case cases[] = {
        {"single, bordered", false, true, QStringLiteral("Hi there")},
        {"single, no border", false, false, QStringLiteral("Hi there")},
        {"multi, bordered", true, true, QStringLiteral("several words that wrap over lines")},
        {"multi, no border", true, false, QStringLiteral("several words that wrap over lines")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextView v;
        // The multi-line radio and the border check box start unset and set; one click each
        // switches them, and the next assertion confirms the border state.
        if (c.multi)
            v.editor.textPanel()->RadioMulti->click();
        if (!c.border)
            v.editor.textPanel()->CheckBox2->click();
        ASSERT_EQ(v.editor.textPanel()->CheckBox2->isChecked(), c.border);

        v.type(QPoint(40, 100), c.text);
        ASSERT_TRUE(v.edit()->isVisible());
        // The box's top sits a quarter of the pointer height above the click: were
        // pointerHeight(1) 32, a click at y 100 would open the box at 92.
        const int top = 100 - pointerHeight(1) / 4;
        EXPECT_EQ(v.edit()->geometry(), QRect(40, top, 120, v.edit()->height()));
        EXPECT_EQ(v.session.CaptureImage, v.original) << "nothing is drawn while typing";
        // Opening and typing change nothing, so only the step that was there at the start remains.
        EXPECT_EQ(v.session.History.undoCount(), 1) << "the unchanged picture is no change to record";

        v.key(Qt::Key_Return);
        EXPECT_FALSE(v.edit()->isVisible());
        EXPECT_EQ(v.session.History.undoCount(), 2);

        // The toolbox's defaults: black text and border 1 wide, white back.
        TextStyle style;
        style.font = v.editor.textFont();
        style.multiLine = c.multi;
        style.border = c.border;
        const QRect box(40, top, 120, v.edit()->height());
        QImage expected = v.original;
        // The expected picture is drawn by the same drawTextBox with a default TextStyle given the
        // toolbox font, line mode and border, so the view must draw exactly that.
        drawTextBox(expected, style, box, c.text);
        EXPECT_EQ(v.session.CaptureImage, expected);

        const TextLayout layout = layoutText(style, box, c.text, FontMeasure(style.font));
        const QRect drawn = changedArea(v.original, v.session.CaptureImage);
        ASSERT_FALSE(drawn.isEmpty());
        // Without a border there is no frame, and an empty QRect leaves the union as the text rect
        // alone; every changed pixel must lie inside it.
        EXPECT_TRUE((layout.frame.value_or(QRect()) | layout.textRect).contains(drawn)) << "drawn outside the box";
        if (c.border) {
            EXPECT_EQ(v.session.CaptureImage.pixel(layout.frame->topLeft()), 0xFF000000u);
            // The border is drawn one pixel outside the box: left 39 for a box at 40, top one
            // above the box's top.
            EXPECT_EQ(layout.frame->left(), 39);
            EXPECT_EQ(layout.frame->top(), top - 1);
        }
        if (c.multi)
            EXPECT_GE(drawn.height(), 2 * QFontMetrics(style.font).height()) << "the words wrap within the width";
    }
}

TEST(TextBoxView, EscAndEmptyEnterDrawNothingAndTheNextBoxShowsTheLastText)
{
    TextView v;
    v.type(QPoint(50, 60), QStringLiteral("kept"));
    v.key(Qt::Key_Escape);
    EXPECT_FALSE(v.edit()->isVisible());
    EXPECT_EQ(v.session.CaptureImage, v.original);
    EXPECT_EQ(v.session.History.undoCount(), 1) << "nothing changed, nothing was recorded";

    // The reopened box shows the text left by Esc, selected, at the new click's place.
    v.click(QPoint(90, 120));
    EXPECT_TRUE(v.edit()->isVisible());
    EXPECT_EQ(v.edit()->text(), QStringLiteral("kept"));
    EXPECT_EQ(v.edit()->pos(), QPoint(90, 120 - pointerHeight(1) / 4));
    // Shown selected: typing replaces it, Enter draws it again.
    EXPECT_EQ(v.edit()->selectedText(), QStringLiteral("kept"));
    QTest::keyClicks(v.edit(), QStringLiteral("new"));
    EXPECT_EQ(v.edit()->text(), QStringLiteral("new"));

    v.edit()->clear();
    // The keypad Enter acts like Return; with the text cleared it closes the box and draws
    // nothing.
    v.key(Qt::Key_Enter);
    EXPECT_FALSE(v.edit()->isVisible());
    EXPECT_EQ(v.session.CaptureImage, v.original);
    EXPECT_EQ(v.session.History.undoCount(), 1);

    // A tool switch after Esc has nothing to draw.
    v.click(QPoint(90, 120));
    QTest::keyClicks(v.edit(), QStringLiteral("again"));
    v.key(Qt::Key_Escape);
    v.editor.pressToolButton(ToolButton::Pen);
    EXPECT_EQ(v.session.CaptureImage, v.original);
}

TEST(TextBoxView, TwoSnapshotsSoOneUndoGivesTheUnchangedPictureAndASecondTheSame)
{
    TextView v;
    v.type(QPoint(30, 40), QStringLiteral("Undo me"));
    v.key(Qt::Key_Return);
    ASSERT_NE(v.session.CaptureImage, v.original);
    const QImage drawn = v.session.CaptureImage;
    v.view->ButUndoClick();
    // Both undos give the unchanged picture, and only two redos bring the drawn text back.
    EXPECT_EQ(v.session.CaptureImage, v.original);
    v.view->ButUndoClick();
    EXPECT_EQ(v.session.CaptureImage, v.original);
    EXPECT_EQ(v.session.History.undoCount(), 1);
    v.view->ButRedoClick();
    v.view->ButRedoClick();
    EXPECT_EQ(v.session.CaptureImage, drawn);
}

TEST(TextBoxView, ClearAllUndoAndTheViewsEndDropAnOpenBox)
{
    struct Way {
        const char *name;
        std::function<void(TextView &)> drop;
    };
    // Each way closes the box without drawing; the typed text is kept for the next box, which the
    // final check confirms.
    const Way ways[] = {
        {"Clear All", [](TextView &v) { v.editor.historyBar()->ButClearAll->click(); }},
        {"Undo", [](TextView &v) { v.view->ButUndoClick(); }},
        // The toolbox goes back to Select as the view ends: that is no
        // reason to draw the text.
        {"end of the view", [](TextView &v) { v.view->endView(); }},
        {"a new capture", [](TextView &v) { v.view->beginDesktopPicture(QRect(0, 0, 320, 220)); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        TextView v;
        v.type(QPoint(30, 40), QStringLiteral("dropped"));
        way.drop(v);
        EXPECT_FALSE(v.edit()->isVisible());
        EXPECT_FALSE(v.view->textBox().isOpen());
        EXPECT_EQ(v.session.CaptureImage, v.original);
        // Nothing is left for a tool switch to draw.
        v.editor.pressToolButton(ToolButton::Figure);
        EXPECT_EQ(v.session.CaptureImage, v.original);
        EXPECT_EQ(v.edit()->text(), QStringLiteral("dropped")) << "the text waits for the next box";
    }
}

TEST(TextBoxView, ToolSwitchDrawsAnOpenBoxExceptTheTextButtonItself)
{
    struct Case {
        ToolButton button;
        bool draws;
    };
    // Every tool but Text draws the open box and records one step; choosing Text again leaves the
    // box open and the picture unchanged.
    const Case cases[] = {
        {ToolButton::SelRect, true}, {ToolButton::Pen, true},     {ToolButton::Figure, true}, {ToolButton::Erase, true},
        {ToolButton::Stamp, true},   {ToolButton::Picture, true}, {ToolButton::Goody, true},  {ToolButton::Text, false},
    };
    for (const Case &c : cases) {
        // The button enum is traced as its int value.
        SCOPED_TRACE(int(c.button));
        TextView v;
        v.type(QPoint(60, 80), QStringLiteral("switch"));
        v.editor.pressToolButton(c.button);
        EXPECT_EQ(v.edit()->isVisible(), !c.draws);
        EXPECT_EQ(v.session.CaptureImage != v.original, c.draws);
        EXPECT_EQ(v.session.History.undoCount(), c.draws ? 2 : 1);
    }
}

TEST(TextBoxView, PastingAPictureDrawsTheTextFirst)
{
    TextView v;
    v.type(QPoint(60, 80), QStringLiteral("before paste"));
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Arming a pasted picture draws the open text first, with its own undo step.
    v.view->armPastedPicture(picture);
    EXPECT_FALSE(v.edit()->isVisible());
    EXPECT_NE(v.session.CaptureImage, v.original);
    EXPECT_EQ(v.session.History.undoCount(), 2);
}

TEST(TextBoxView, TextOptionsReachTheOpenBox)
{
    TextView v;
    v.type(QPoint(60, 80), QStringLiteral("styled"));
    // The back colour target is checked: the dialog's colour goes to the back.
    ASSERT_TRUE(v.editor.textPanel()->Rback->isChecked());
    // With the back-colour target checked, a dialog colour of 0xFF00C000 becomes the box's Base
    // colour, green 0xC0.
    v.editor.applyDialogColour(0xFF00C000u);
    EXPECT_EQ(v.edit()->palette().color(QPalette::Base), QColor(0, 0xC0, 0));

    QFont big = v.editor.textFont();
    big.setPixelSize(40);
    const int before = v.edit()->height();
    v.editor.setTextFont(big);
    EXPECT_EQ(v.edit()->font().pixelSize(), 40);
    EXPECT_GT(v.edit()->height(), before) << "the box fits the bigger font";
    // The tracked box height follows the edit's height after the font change.
    EXPECT_EQ(v.view->textBox().box().height(), v.edit()->height());

    v.view->textBox().setWidth(200);
    EXPECT_EQ(v.edit()->width(), 200);

    // Drawn with what the box showed: the green back colour in the frame.
    v.key(Qt::Key_Return);
    const QRect box = v.view->textBox().box();
    EXPECT_EQ(v.session.CaptureImage.pixel(box.left() + 1, box.top() + 1), 0xFF00C000u);
    // setWidth widens the box only while it is open; after Enter the drawn box is 120 wide, the
    // setting, even though 200 was set.
    EXPECT_EQ(box.width(), 120) << "Enter puts the width back to the setting";
}

TEST(TextBoxView, DraggingTheBoxMovesWhereTheTextGoesButNotOffTheView)
{
    TextView v;
    v.type(QPoint(60, 80), QStringLiteral("moved"));
    const QPoint start = v.edit()->pos();
    // Pressed at (5, 5) and moved to (25, 15) in the edit's own coordinates, the box moves by (20,
    // 10).
    QTest::mousePress(v.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), v.edit()->mapToGlobal(QPointF(25, 15)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.edit(), &move);
    EXPECT_EQ(v.edit()->pos(), start + QPoint(20, 10));
    // Far left: the box stays where it was horizontally.
    QMouseEvent away(QEvent::MouseMove, QPointF(-200, 5), v.edit()->mapToGlobal(QPointF(-200, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.edit(), &away);
    EXPECT_EQ(v.edit()->pos(), start + QPoint(20, 10));
    QTest::mouseRelease(v.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(v.view->textBox().box().topLeft(), start + QPoint(20, 10));
    v.key(Qt::Key_Return);
    // The changed area may begin one row above the moved box, for the border drawn just outside
    // it.
    EXPECT_TRUE(changedArea(v.original, v.session.CaptureImage).top() >= start.y() + 10 - 1);
}

TEST(TextBoxView, APaletteClickWithTranChecksLeavesTheBoxWhiteAndColoursTheBorder)
{
    TextView v;
    v.editor.textPanel()->CheckBox1->click(); // "tran."
    ASSERT_TRUE(v.editor.textPanel()->CheckBox1->isChecked());
    v.type(QPoint(60, 80), QStringLiteral("see through"));
    EXPECT_EQ(v.edit()->palette().color(QPalette::Base), QColor(Qt::white));

    // With "tran." only the border takes a palette colour.
    if (!v.editor.isExpanded())
        v.editor.SpeedButShowEditorClick();
    ASSERT_TRUE(v.editor.textPanel()->Rborder->isChecked());
    const QImage &palette = v.editor.palettePanel()->Palett->picture();
    const QPoint at(palette.width() / 3, palette.height() / 2);
    // Alpha is forced opaque, and the colour must not be black, so the border cannot match the
    // default by chance.
    const QRgb colour = palette.pixel(at) | 0xFF000000u;
    ASSERT_NE(colour, 0xFF000000u);
    QTest::mouseClick(v.editor.palettePanel()->Palett, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(v.editor.toolboxState().TextBorderColor, colour);
    EXPECT_EQ(v.edit()->palette().color(QPalette::Base), QColor(Qt::white));

    v.key(Qt::Key_Return);
    const QRect box = v.view->textBox().box();
    // The pixel just outside the box's top-left corner is the border and takes the palette colour.
    EXPECT_EQ(v.session.CaptureImage.pixel(box.left() - 1, box.top() - 1), colour);
    // Transparent: inside the frame the picture shows through.
    EXPECT_EQ(v.session.CaptureImage.pixel(box.left() + 1, box.top() + 1),
              v.original.pixel(box.left() + 1, box.top() + 1));
}

namespace {

// Records the dialog marker the editor sets, so the test can see it while the font dialog is open
// and after it closes.
struct MarkerShell : test::CountingViewShell {
    DialogMarker marker = DialogMarker::None;
    void setOpenDialog(DialogMarker m) override { marker = m; }
};

// Pixels of `area` in `colour`'s hue (red over white, smoothed or not) and
// dark ones.
struct Inks {
    int coloured = 0, dark = 0;
};
Inks inksIn(const QImage &image, const QRect &area)
{
    Inks n;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Red over white, smoothed or not, has green and blue rising together; a dark pixel
            // has all three channels below 80.
            n.coloured += qRed(p) > 150 && qGreen(p) < 140 && qGreen(p) == qBlue(p);
            n.dark += qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    return n;
}

} // namespace

// "Set font" chooses the text's colour with its font: the toolbox's preview,
// the open box and the letters drawn take it; Cancel keeps what was there.
TEST(TextBoxView, SetFontGivesTheTextItsColour)
{
    test::ViewHarness<MarkerShell> v;
    v.settings.TextWidth = 120;
    v.createView(QSize(320, 220));
    QImage white(320, 220, QImage::Format_RGB32);
    white.fill(Qt::white);
    v.showDesktop(white);
    v.editor.SpeedButShowEditorClick();
    v.editor.pressToolButton(ToolButton::Text);
    v.click(QPoint(60, 80));
    TTextEdit *edit = v.view->textBox().Edit1();
    ASSERT_TRUE(edit->isVisible());
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Hello"));

    const QRgb red = 0xFFD00000u;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        DialogMarker during = DialogMarker::None;
        QString title;
        QColor sample;
        // The font dialog is modal; this timer runs inside its loop, answers the colour request
        // with red instead of opening a colour dialog, reads the sample and closes the dialog with
        // OK or Cancel.
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<TTextFontForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            during = v.shell.marker;
            title = form->windowTitle();
            form->askColour = [red](QRgb, QWidget *) { return std::optional<QRgb>(red); };
            form->ButColor->click();
            // The font dialog's sample line is taken as its centred line edit, and its text colour
            // is read from it.
            for (const QLineEdit *e : form->FontDialog1->findChildren<QLineEdit *>())
                if (e->alignment().testFlag(Qt::AlignHCenter))
                    sample = e->palette().color(QPalette::Text);
            form->Buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        v.editor.textPanel()->BSetFont->click();
        EXPECT_EQ(during, DialogMarker::FontDialog);
        EXPECT_EQ(title, QStringLiteral("Font"));
        EXPECT_EQ(sample, QColor::fromRgb(red)) << "the dialog's sample shows the colour";
        EXPECT_EQ(v.shell.marker, DialogMarker::None);
        // Cancel runs first and keeps the default black; OK then sets red, and the open box's text
        // colour follows in both cases.
        EXPECT_EQ(v.editor.textColour(), ok ? red : 0xFF000000u);
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor::fromRgb(v.editor.textColour()));
    }
    // "Example" inside the preview's frame is written in red.
    const QImage &preview = v.editor.previewPanel()->Image3->picture();
    // An inset of 5 pixels keeps the preview's frame out of the count.
    const Inks sample = inksIn(preview, preview.rect().adjusted(5, 5, -5, -5));
    EXPECT_GT(sample.coloured, 10);
    EXPECT_EQ(sample.dark, 0);

    ASSERT_TRUE(edit->isVisible()) << "the box is still open for the Enter";
    QTest::keyClick(edit, Qt::Key_Return);
    const TextStyle style = v.editor.textStyle();
    const TextLayout layout = layoutText(style, v.view->textBox().box(), QStringLiteral("Hello"),
                                         FontMeasure(style.font));
    ASSERT_TRUE(layout.frame);
    // Inside the black border only red letters on white.
    const Inks drawn = inksIn(v.session.CaptureImage, layout.frame->adjusted(1, 1, -1, -1));
    EXPECT_GT(drawn.coloured, 10);
    EXPECT_EQ(drawn.dark, 0);
    EXPECT_EQ(v.session.CaptureImage.pixel(layout.frame->topLeft()), 0xFF000000u);
}
