#include "widgets/ViewHarness.h"

#include "editor/TextBox.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Twice the size, as the other tests of this executable.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

} // namespace

TEST(TextBoxScale, TheBoxSitsOverThePicturePixelsAndTheTextIsDrawnInThem)
{
    ASSERT_TRUE(kScaled);
    test::ViewHarness<> v;
    v.settings.TextWidth = 100;
    v.createView(QSize(160, 110)); // 320 x 220 screen pixels
    v.showDesktop(QSize(320, 220), false);
    const QImage original = v.session.CaptureImage;
    CaptureViewController &view = *v.view;
    CaptureSession &session = v.session;
    TEditorForm &editor = v.editor;
    editor.pressToolButton(ToolButton::Text);
    ASSERT_DOUBLE_EQ(view.ScreenPaint->devicePixelRatioF(), 2.0);

    // Widget units 20,50 are screen pixels 40,100.
    QTest::mousePress(view.ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    QTest::mouseRelease(view.ScreenPaint, Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    TTextEdit *edit = view.textBox().Edit1();
    ASSERT_TRUE(edit->isVisible());
    const QRect box = view.textBox().box();
    EXPECT_EQ(box.topLeft(), QPoint(40, 100 - pointerHeight(2) / 4));
    EXPECT_EQ(box.width(), 100);
    EXPECT_EQ(edit->geometry(), widgetRectForPixels(box, 2.0));
    // The edit shows its text at the size it will have in the picture.
    const QFont font = editor.textFont();
    EXPECT_NEAR(QFontMetricsF(edit->font()).height() * 2, QFontMetricsF(font).height(), 1.5);
    // The box is as high in picture pixels as at one pixel per unit, not
    // twice that.
    EXPECT_GE(box.height(), QFontMetrics(font).height());
    EXPECT_LT(box.height(), QFontMetrics(font).height() + 10);

    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Hi"));
    QTest::keyClick(edit, Qt::Key_Return);
    TextStyle style;
    style.font = font;
    QImage expected = original;
    drawTextBox(expected, style, box, QStringLiteral("Hi"));
    EXPECT_EQ(session.CaptureImage, expected);
    // The frame's corner is one border width up and left of the box.
    EXPECT_EQ(session.CaptureImage.pixel(box.left() - 1, box.top() - 1), 0xFF000000u);
    EXPECT_EQ(session.CaptureImage.pixel(box.left() - 2, box.top() - 2), original.pixel(box.left() - 2, box.top() - 2));
}
