// The rotate and resize window with a recording outputs port, driven by
// typed keys and button clicks.

#include "widgets/FakePictureOutputs.h"
#include "PatternImage.h"

#include "effects/RotateBitmap.h"
#include "effects/RotateController.h"
#include "effects/RotateForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Holds the settings, the recording outputs and the form ahead of the controller, so all three are
// constructed before they are passed to its constructor.
struct RotateWindow {
    Settings settings;
    test::FakePictureOutputs outputs;
    TRotateForm form;
    RotateController controller{settings, outputs, form};

    ~RotateWindow() { form.hide(); }

    void open(const QImage &selection)
    {
        // The lambda holds its own handle to the image and returns it whenever the controller asks
        // for the picture.
        controller.open([selection] { return selection; });
        // An empty selection is refused and the form stays hidden, so the test waits for the
        // window to be exposed only when it is shown.
        if (form.isVisible()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        }
    }
    // Selects the box's text and types over it, key by key.
    void type(QSpinBox *box, const QString &text)
    {
        // Selecting all first makes the typed keys replace the whole text; empty text instead
        // sends Delete, which leaves the box blank.
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
};

// Answers the next message box and returns its text through `text`.
void answerMessage(QString &text)
{
    // A zero timer fires only once the event loop turns, which happens inside the message box's
    // own modal loop. So this must be called before the click or open that raises the box, and it
    // answers only one box per call.
    QTimer::singleShot(0, [&text] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
}

} // namespace

TEST(RotateWindow, ShowsTheCopyAndLinksTheSizeBoxes)
{
    RotateWindow w;
    w.open(test::pattern(200, 100));
    ASSERT_TRUE(w.form.isVisible());
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Transform (rotate, resize)"));
    EXPECT_EQ(w.form.StatusSource->text(), QStringLiteral("Source: 200 x 100"));
    EXPECT_EQ(w.form.StatusResult->text(), QStringLiteral("Result: 200 x 100"));
    EXPECT_EQ(w.form.CSpinEditWidth->value(), 200);
    EXPECT_EQ(w.form.CSpinEditHeight->value(), 100);
    EXPECT_EQ(w.form.CSpinEdit1->value(), 45);
    // The preview sits 4 pixels in from the form's corner and takes the picture's size.
    EXPECT_EQ(w.form.PaintBox1->pos(), QPoint(4, 4));
    EXPECT_EQ(w.form.PaintBox1->size(), QSize(200, 100));

    w.type(w.form.CSpinEditWidth, QStringLiteral("300"));
    EXPECT_EQ(w.form.CSpinEditWidth->value(), 300);
    // The boxes keep the 200:100 ratio, so width 300 gives height 150 and height 50 gives width
    // 100.
    EXPECT_EQ(w.form.CSpinEditHeight->value(), 150);
    w.type(w.form.CSpinEditHeight, QStringLiteral("50"));
    EXPECT_EQ(w.form.CSpinEditHeight->value(), 50);
    EXPECT_EQ(w.form.CSpinEditWidth->value(), 100);
    // Letters do not go in.
    w.type(w.form.CSpinEditWidth, QStringLiteral("1x2"));
    // The x is rejected as it is typed, so only 1 and 2 go in and the box reads 12.
    EXPECT_EQ(w.form.CSpinEditWidth->value(), 12);
}

TEST(RotateWindow, RotateAndResizeStartFromTheirBases)
{
    RotateWindow w;
    const QImage copy = test::pattern(200, 100);
    w.open(copy);
    w.form.CSpinEdit1->setValue(90);
    QTest::mouseClick(w.form.ButRotate, Qt::LeftButton);
    const QSize turned = w.controller.state().TransformResult().size();
    // A 90 degree turn of 200 x 100 is about 100 x 200, and the checks allow one pixel either way.
    EXPECT_NEAR(turned.width(), 100, 1);
    EXPECT_NEAR(turned.height(), 200, 1);
    EXPECT_EQ(w.form.StatusResult->text(), QStringLiteral("Result: %1 x %2").arg(turned.width()).arg(turned.height()));
    EXPECT_EQ(w.form.StatusSource->text(), QStringLiteral("Source: 200 x 100"));
    EXPECT_EQ(w.form.PaintBox1->size(), turned);
    // The boxes keep the sizes from before the turn.
    EXPECT_EQ(w.form.CSpinEditWidth->value(), 200);
    EXPECT_EQ(w.form.CSpinEditHeight->value(), 100);

    // Turning again by 90 turns the copy again, not the turned picture.
    QTest::mouseClick(w.form.ButRotate, Qt::LeftButton);
    // Turning the already turned picture would give back 200 x 100, so an unchanged size shows
    // that the turn starts from the copy.
    EXPECT_EQ(w.controller.state().TransformResult().size(), turned);

    // Resize scales the turned picture; Rotate 0 then shows the resized one.
    w.type(w.form.CSpinEditWidth, QStringLiteral("400"));
    // The boxes still hold the 2:1 ratio of 200 x 100, so width 400 gives height 200.
    EXPECT_EQ(w.form.CSpinEditHeight->value(), 200);
    QTest::mouseClick(w.form.ButResize, Qt::LeftButton);
    EXPECT_EQ(w.controller.state().TransformResult().size(), QSize(400, 200));
    // The resize starts from the turned picture, not from the copy.
    EXPECT_EQ(w.controller.state().ResizeBase().size(), turned);
    w.form.CSpinEdit1->setValue(0);
    QTest::mouseClick(w.form.ButRotate, Qt::LeftButton);
    // Rotating by 0 from the resized base leaves it at 400 x 200.
    EXPECT_EQ(w.controller.state().TransformResult().size(), QSize(400, 200));
    // No override cursor may be left set once the work is done.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST(RotateWindow, ResizeRefusesAnEmptyOrZeroBox)
{
    RotateWindow w;
    w.open(test::pattern(200, 100));
    w.type(w.form.CSpinEditWidth, QString());
    QString text;
    answerMessage(text);
    QTest::mouseClick(w.form.ButResize, Qt::LeftButton);
    EXPECT_EQ(text, QStringLiteral("Too small size for image"));
    // The blanked box reads back as 0, and the result keeps the copy's 200 x 100.
    EXPECT_EQ(w.form.CSpinEditWidth->text(), QStringLiteral("0"));
    EXPECT_EQ(w.controller.state().TransformResult().size(), QSize(200, 100));
    // Ten more presses, each refused alike.
    for (int i = 0; i < 10; ++i) {
        // Each press needs a fresh answer, because each timer fires only once.
        text.clear();
        answerMessage(text);
        QTest::mouseClick(w.form.ButResize, Qt::LeftButton);
        EXPECT_EQ(text, QStringLiteral("Too small size for image"));
    }
}

TEST(RotateWindow, AnEmptySelectionIsRefused)
{
    RotateWindow w;
    QString text;
    // The refusal comes up inside open, so the answer is set up before open is called.
    answerMessage(text);
    w.open(QImage());
    EXPECT_EQ(text, QStringLiteral("Bitmap's size is not correct."));
    EXPECT_FALSE(w.form.isVisible());
}

TEST(RotateWindow, SaveAndCopySendTheResult)
{
    RotateWindow w;
    w.open(test::pattern(120, 60));
    w.form.CSpinEdit1->setValue(90);
    QTest::mouseClick(w.form.ButRotate, Qt::LeftButton);
    QTest::mouseClick(w.form.ButSave, Qt::LeftButton);
    // The output is recorded through the saving dialog while QuickSaving is off.
    ASSERT_EQ(w.outputs.sent.size(), 1u);
    EXPECT_EQ(w.outputs.last().way, QStringLiteral("saveWithDialog"));
    EXPECT_EQ(w.outputs.last().from, PictureSource::RotateWindow);
    EXPECT_EQ(w.outputs.last().picture, w.controller.state().TransformResult());
    // Turning QuickSaving on switches Save to the quick way.
    w.settings.QuickSaving = true;
    QTest::mouseClick(w.form.ButSave, Qt::LeftButton);
    EXPECT_EQ(w.outputs.last().way, QStringLiteral("saveQuickly"));
    QTest::mouseClick(w.form.ButCopy, Qt::LeftButton);
    EXPECT_EQ(w.outputs.last().way, QStringLiteral("copy"));
    EXPECT_EQ(w.outputs.last().picture.size(), w.controller.state().TransformResult().size());
}

TEST(RotateWindow, ShowingAgainTakesANewCopyAndForgetsTheTurns)
{
    RotateWindow w;
    w.open(test::pattern(200, 100));
    w.form.CSpinEdit1->setValue(90);
    QTest::mouseClick(w.form.ButRotate, Qt::LeftButton);
    // Open while open: the window keeps its copy.
    w.open(test::pattern(30, 30));
    EXPECT_EQ(w.form.StatusSource->text(), QStringLiteral("Source: 200 x 100"));
    w.form.hide();
    // After the form is hidden, open takes the new 30 x 20 copy.
    w.open(test::pattern(30, 20));
    EXPECT_EQ(w.form.StatusSource->text(), QStringLiteral("Source: 30 x 20"));
    EXPECT_EQ(w.form.StatusResult->text(), QStringLiteral("Result: 30 x 20"));
    EXPECT_EQ(w.form.CSpinEditWidth->value(), 30);
    EXPECT_EQ(w.form.CSpinEditHeight->value(), 20);
    // The link starts from the new copy's ratio.
    w.type(w.form.CSpinEditWidth, QStringLiteral("60"));
    // The new ratio is 30:20, so width 60 gives height 40.
    EXPECT_EQ(w.form.CSpinEditHeight->value(), 40);
}
