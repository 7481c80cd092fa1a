// The editor's tools used one after another, as a person uses them: what one
// tool leaves behind (a collapsed frame, polygon building, an open text box,
// an armed picture) must not change what the next one does.

#include "widgets/ViewHarness.h"

#include "IconTestFiles.h"
#include "editor/PlacedPicture.h"
#include "editor/TextBox.h"
#include "editor/tools/PencilTool.h"
#include "editor/toolbox/StatusPanel.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct SequenceFixture : test::ViewHarness<> {
    SequenceFixture()
    {
        settings.FrameColor = 0x0000FF;
        settings.FrameWidth = 1;
        settings.TextWidth = 120;
        createView(QSize(320, 220));
        showDesktop(QSize(320, 220));
        // Message boxes and the icon list are answered as a person would
        // close them (the latter cancelled); what they said is kept.
        QObject::connect(&modalWatch, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                messages << box->text();
            else
                dialogs << modal->objectName();
            modal->close();
        });
        modalWatch.start(20);
    }
    void altDrag(QPoint from, QPoint to)
    {
        move(from, Qt::NoButton, Qt::AltModifier);
        press(from, Qt::AltModifier);
        move((from + to) / 2, Qt::LeftButton, Qt::AltModifier);
        move(to, Qt::LeftButton, Qt::AltModifier);
        release(to, Qt::AltModifier);
    }
    void stroke(QPoint from, QPoint to)
    {
        press(from);
        move(to, Qt::LeftButton);
        release(to);
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writePicture(const QString &name, QColor colour)
    {
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    bool wholePictureSelected() const
    {
        const Selection &s = session.View.selection;
        return !s.PartSelected && s.rect() == QRect(0, 0, 320, 220);
    }

    QTemporaryDir dir;
    QTimer modalWatch;
    QStringList messages, dialogs;
};

} // namespace

// Whatever tool was used before, a part selected afterwards is reset by
// Clear All and by Delete in the toolbox: the frame goes, the whole picture
// is selected and is what Save and Copy take.
TEST(ToolSequence, ClearAllResetsTheSelectionWhateverToolCameBefore)
{
    const ToolButton before[] = {ToolButton::SelRect, ToolButton::Pen,  ToolButton::Figure,  ToolButton::Erase,
                                 ToolButton::Stamp,   ToolButton::Text, ToolButton::Picture, ToolButton::Goody};
    for (const ToolButton tool : before) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << "tool " << int(tool) << (byKey ? ", Delete" : ", Clear All"));
            SequenceFixture f;
            f.editor.pressToolButton(tool);
            f.editor.pressToolButton(ToolButton::SelRect);
            f.drag(QPoint(20, 30), QPoint(120, 80));
            ASSERT_TRUE(f.session.View.selection.PartSelected);
            ASSERT_TRUE(f.view->Shape1->isVisible());
            if (byKey)
                QTest::keyClick(f.editor.windowHandle(), Qt::Key_Delete);
            else
                f.editor.historyBar()->ButClearAll->click();
            EXPECT_TRUE(f.wholePictureSelected());
            EXPECT_FALSE(f.view->Shape1->isVisible());
            EXPECT_EQ(f.view->CopySelection().size(), QSize(320, 220));
            EXPECT_EQ(f.editor.statusText(), QString());
        }
    }
}

// Pressed again and again, Clear All records one step at most: the stroke
// before it still comes back with one Undo at a depth of 10.
TEST(ToolSequence, RepeatedClearAllKeepsTheEditsBeforeIt)
{
    SequenceFixture f;
    const QImage original = f.session.CaptureImage.copy();
    f.editor.pressToolButton(ToolButton::Pen);
    f.stroke(QPoint(10, 10), QPoint(90, 40));
    const QImage stroked = f.session.CaptureImage.copy();
    ASSERT_NE(stroked, original);
    for (int i = 0; i < 12; ++i)
        f.editor.historyBar()->ButClearAll->click();
    EXPECT_EQ(f.session.CaptureImage, original);
    EXPECT_EQ(f.session.History.undoCount(), 3);
    f.view->ButUndoClick();
    EXPECT_EQ(f.session.CaptureImage, stroked);
    f.view->ButUndoClick();
    EXPECT_EQ(f.session.CaptureImage, original);
    EXPECT_FALSE(f.session.History.undoEnabled());
}

// The Polygon shape keeps polygon building on for the Select tool; the
// Stamp tool after it still picks a stamp with Alt and a drag and puts it
// down with a click, and Select then builds polygons again.
TEST(ToolSequence, PolygonShapeLeavesTheStampToolItsAltDrag)
{
    SequenceFixture f;
    f.editor.pressShapeButton(SelectionShape::Polygon);
    f.editor.pressToolButton(ToolButton::Stamp);
    const QImage before = f.session.CaptureImage.copy();
    f.altDrag(QPoint(20, 30), QPoint(60, 70));
    EXPECT_EQ(f.view->stamp().stamp().size(), QSize(39, 39));
    EXPECT_EQ(f.session.CaptureImage, before) << "a pick draws nothing";
    f.click(QPoint(200, 100));
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.session.CaptureImage.pixel(200, 100), before.pixel(21, 31)) << "the stamp is put down";
    EXPECT_EQ(f.session.History.undoCount(), 2);

    f.editor.pressToolButton(ToolButton::SelRect);
    f.click(QPoint(40, 40));
    f.click(QPoint(120, 40));
    EXPECT_EQ(f.session.View.selection.PolygonPoints, (QVector<QPoint>{QPoint(40, 40), QPoint(120, 40)}));
}

// "Clear rectangle" is enabled only while it can restore something: not
// after the Polygon shape is chosen with no polygon drawn, again once a
// polygon is closed, and for a part of another shape.
TEST(ToolSequence, ClearRectangleIsEnabledOnlyWhenItCanRestore)
{
    SequenceFixture f;
    f.drag(QPoint(20, 30), QPoint(120, 80));
    EXPECT_TRUE(f.editor.toolButtons()->ButClear->isEnabled());
    f.editor.pressShapeButton(SelectionShape::Polygon);
    EXPECT_FALSE(f.editor.toolButtons()->ButClear->isEnabled()) << "a polygon without points restores nothing";
    emit f.editor.nudgeSelection(1, 0);
    EXPECT_FALSE(f.editor.toolButtons()->ButClear->isEnabled()) << "nor after an arrow key";

    f.editor.pressShapeButton(SelectionShape::Ellipse);
    EXPECT_TRUE(f.editor.toolButtons()->ButClear->isEnabled()) << "the part selected is an ellipse now";
    f.editor.pressShapeButton(SelectionShape::Polygon);
    f.session.CaptureImage.fill(Qt::black);
    for (const QPoint p : {QPoint(40, 40), QPoint(120, 40), QPoint(80, 120)})
        f.click(p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(80, 120), f.view->ScreenPaint->mapToGlobal(QPointF(80, 120)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view->ScreenPaint, &dbl);
    f.release(QPoint(80, 120));
    ASSERT_TRUE(f.editor.toolButtons()->ButClear->isEnabled());
    f.editor.toolButtons()->ButClear->click();
    EXPECT_EQ(test::at(f.session.CaptureImage, 80, 60), test::patternAt(80, 60)) << "inside the polygon";
    EXPECT_FALSE(f.editor.toolButtons()->ButClear->isEnabled());
}

// A paste selects the whole picture again: the frame of the part selected
// before goes, and a Copy takes the whole picture.
TEST(ToolSequence, PasteSelectsTheWholePictureAgain)
{
    SequenceFixture f;
    f.drag(QPoint(20, 30), QPoint(100, 80));
    ASSERT_TRUE(f.session.View.selection.PartSelected);
    QImage red(10, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    f.view->armPastedPicture(red);
    EXPECT_TRUE(f.wholePictureSelected());
    EXPECT_FALSE(f.view->Shape1->isVisible());
    EXPECT_EQ(f.editor.statusText(), QStringLiteral(" From clipboard"));
    EXPECT_EQ(f.view->CopySelection().size(), QSize(320, 220));
}

// A loaded picture shows its file's name; a load that fails or an icon list
// that is cancelled leaves nothing armed, so the next click places nothing,
// and the cancelled list selects the whole picture with " Picture".
TEST(ToolSequence, FailedOrCancelledLoadsLeaveNothingArmed)
{
    SequenceFixture f;
    f.editor.pressToolButton(ToolButton::Picture);
    const QString good = f.writePicture(QStringLiteral("Red Square.PNG"), Qt::red);
    f.view->loadPictureFile(good);
    ASSERT_TRUE(f.view->placement().fileArmed());
    EXPECT_EQ(f.editor.statusText(), QStringLiteral("red square.png"));
    EXPECT_EQ(f.editor.statusPanel()->toolTip(), good);

    struct Case {
        const char *name;
        QString file;
        bool message;
    };
    const Case cases[] = {
        {"zero bytes", f.writeFile(QStringLiteral("empty.png"), QByteArray()), true},
        {"not a picture", f.writeFile(QStringLiteral("words.bmp"), QByteArray("only words")), true},
        {"icon list cancelled", f.writeFile(QStringLiteral("three.ico"), testicons::threeImageIcon()), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.view->loadPictureFile(good);
        ASSERT_TRUE(f.view->placement().fileArmed());
        f.drag(QPoint(20, 30), QPoint(100, 80)); // the Picture tool's frame
        f.messages.clear();
        f.dialogs.clear();
        const QImage before = f.session.CaptureImage.copy();
        f.view->loadPictureFile(c.file);
        EXPECT_EQ(f.messages.size(), c.message ? 1 : 0);
        EXPECT_FALSE(f.view->placement().armed());
        f.click(QPoint(150, 100));
        EXPECT_FALSE(f.view->placement().floating()) << "a click places nothing";
        EXPECT_FALSE(f.view->Image2->isVisible());
        f.view->placementKey(Qt::Key_Return);
        EXPECT_EQ(f.session.CaptureImage, before);
        if (!c.message) {
            EXPECT_EQ(f.dialogs.size(), 1);
            EXPECT_EQ(f.editor.statusText(), QStringLiteral(" Picture"));
            EXPECT_TRUE(f.wholePictureSelected());
        }
    }
}

// Save, Copy, Print and E-mail take the picture with a text still being
// typed drawn in, as a tool switch draws it.
TEST(ToolSequence, TheSelectionCopyDrawsAnOpenTextFirst)
{
    SequenceFixture f;
    const QImage original = f.session.CaptureImage.copy();
    f.editor.pressToolButton(ToolButton::Text);
    f.click(QPoint(60, 80));
    TTextEdit *edit = f.view->textBox().Edit1();
    ASSERT_TRUE(edit->isVisible());
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("typed"));
    const QImage copied = f.view->CopySelection();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_NE(f.session.CaptureImage, original);
    EXPECT_EQ(copied, f.session.CaptureImage);
    EXPECT_EQ(f.session.History.undoCount(), 2);
    // Nothing open: the copy changes nothing.
    EXPECT_EQ(f.view->CopySelection(), copied);
    EXPECT_EQ(f.session.History.undoCount(), 2);
}

// After the Text tool has drawn a text (by Enter, or by the next tool's
// button), keys on the view reach a pasted picture: Esc and "." drop it,
// Enter commits it; a closed text box keeps none of them (nor the "." for
// its next text).
TEST(ToolSequence, KeysReachAPastedPictureAfterTheTextTool)
{
    struct Case {
        Qt::Key key;
        bool committed;
    };
    for (const bool byEnter : {true, false}) {
        for (const Case c : {Case{Qt::Key_Escape, false}, Case{Qt::Key_Period, false}, Case{Qt::Key_Return, true}}) {
            SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() +
                         (byEnter ? ", text drawn by Enter" : ", text drawn by Select"));
            SequenceFixture f;
            f.editor.pressToolButton(ToolButton::Text);
            f.click(QPoint(60, 80));
            TTextEdit *edit = f.view->textBox().Edit1();
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("Hi"));
            if (byEnter)
                QTest::keyClick(edit, Qt::Key_Return);
            else
                f.editor.pressToolButton(ToolButton::SelRect);
            ASSERT_FALSE(edit->isVisible());
            QImage red(10, 6, QImage::Format_RGB32);
            red.fill(Qt::red);
            f.view->armPastedPicture(red);
            f.click(QPoint(150, 100));
            ASSERT_TRUE(f.view->placement().floating());
            const QImage before = f.session.CaptureImage.copy();
            QTest::keyClick(f.host.windowHandle(), c.key);
            EXPECT_FALSE(f.view->placement().floating());
            EXPECT_EQ(f.session.CaptureImage.pixel(152, 102) == qRgb(255, 0, 0), c.committed);
            if (!c.committed)
                EXPECT_EQ(f.session.CaptureImage, before);
            EXPECT_EQ(edit->text(), QStringLiteral("Hi"));
        }
    }
}
