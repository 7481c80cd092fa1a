#include "widgets/AppHarness.h"
#include "widgets/MessageBoxes.h"

#include "app/MainForm.h"
#include "app/OcrWiring.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/TextBox.h"
#include "editor/toolbox/GoodyPanel.h"
#include "editor/toolbox/StatusPanel.h"
#include "editor/toolbox/ToolButtonPanel.h"
#include "ocr/OcrController.h"
#include "ocr/ProposalOverlay.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QToolButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

constexpr int kWait = 60000; // the recogniser is slow under the sanitizers

bool englishInstalled()
{
    return OcrEngine::availability(OcrEngine::defaultDataPath(), QStringLiteral("eng")).ready;
}

// A light desktop with a line of text holding an e-mail address.
QImage screenWithText()
{
    QImage img(320, 240, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(12, 60, QStringLiteral("mail alice.smith@example.com now"));
    p.drawText(12, 120, QStringLiteral("plain words only"));
    return img;
}

void press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent e(QEvent::KeyPress, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

void release(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent e(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

// The program over a desktop capture of `screen`.
struct OcrFixture : test::AppHarness {
    explicit OcrFixture(const QImage &screen = screenWithText())
    {
        fake.screen->screen = screen;
        start();
        form->runCommand(Command::CaptureDesktop);
    }
    OcrWiring &ocr() const { return form->ocr(); }
    const CaptureSession &session() const { return form->session(); }
    QWidget *view() const { return form->view().ScreenPaint; }
    bool enabled(MenuItem i) const { return form->commandState().isEnabled(i); }
    // Proposals as a reading would hand them over.
    void propose()
    {
        emit ocr().controller().proposalsFound(
            {{SensitiveCategory::Email, QRect(60, 44, 150, 22), QStringLiteral("alice.smith@example.com")}});
    }
};

} // namespace

// Without the language data the items are off and say what to install; a
// reading in progress holds them too, and the toolbox shows its progress.
TEST(OcrWiring, CommandsAreOffWithoutDataAndWhileReading)
{
    OcrFixture f;
    QTemporaryDir empty;
    f.ocr().controller().setDataPath(empty.path());
    f.form->refreshCommands();
    EXPECT_FALSE(f.enabled(MenuItem::CopyTextItem));
    EXPECT_FALSE(f.enabled(MenuItem::RedactTextItem));
    emit f.form->menus().PopupMenu2->aboutToShow();
    EXPECT_TRUE(f.item(MenuItem::CopyTextItem)->toolTip().contains(QStringLiteral("tesseract-ocr-eng")));
    // A key does nothing then (the router gates it as the menu does).
    f.form->runCommand(Command::CopyText);
    EXPECT_FALSE(f.ocr().reading());

    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    f.ocr().controller().setDataPath(OcrEngine::defaultDataPath());
    f.form->refreshCommands();
    EXPECT_TRUE(f.enabled(MenuItem::CopyTextItem));
    EXPECT_TRUE(f.enabled(MenuItem::RedactTextItem));
    QSignalSpy copied(&f.ocr().controller(), &OcrController::textCopied);
    f.form->runCommand(Command::CopyText);
    ASSERT_TRUE(f.ocr().reading());
    EXPECT_FALSE(f.enabled(MenuItem::CopyTextItem));
    EXPECT_FALSE(f.enabled(MenuItem::RedactTextItem));
    EXPECT_FALSE(f.editor.statusPanel()->ProgressB->isHidden());
    ASSERT_TRUE(copied.wait(kWait));
    EXPECT_TRUE(f.editor.statusPanel()->ProgressB->isHidden());
    EXPECT_TRUE(f.enabled(MenuItem::CopyTextItem));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("plain words only")));
}

// Esc while a reading runs stops the reading; the view stays, the picture
// and its history too.
TEST(OcrWiring, EscCancelsTheReadingAndNotTheView)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    OcrFixture f;
    test::MessageBoxes boxes;
    const QImage before = f.session().CaptureImage.copy();
    const int undo = f.session().History.undoCount();
    QSignalSpy cancelled(&f.ocr().controller(), &OcrController::cancelled);
    f.form->runCommand(Command::FindSensitiveText);
    ASSERT_TRUE(f.ocr().reading());
    press(f.form.get(), Qt::Key_Escape);
    release(f.form.get(), Qt::Key_Escape);
    ASSERT_TRUE(cancelled.wait(kWait));
    EXPECT_FALSE(f.ocr().reading());
    EXPECT_FALSE(f.ocr().proposalsOpen());
    EXPECT_TRUE(f.session().viewShown());
    EXPECT_EQ(f.session().CaptureImage, before);
    EXPECT_EQ(f.session().History.undoCount(), undo);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f.enabled(MenuItem::RedactTextItem));
}

// Nothing to hide, or nothing to read: a message says so, the picture and
// the clipboard stay as they were.
TEST(OcrWiring, NothingFoundOrReadableIsSaidInAMessage)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    QImage plain(320, 240, QImage::Format_RGB32);
    plain.fill(Qt::white);
    OcrFixture f(plain);
    test::MessageBoxes boxes;
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    f.form->runCommand(Command::FindSensitiveText);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }, kWait));
    f.form->runCommand(Command::CopyText);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 2; }, kWait));
    EXPECT_EQ(boxes.texts(), QStringList({"No sensitive text was found.",
                                          "No text could be read in the picture. The clipboard was left as it was."}));
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Tessaly"));
    EXPECT_FALSE(f.ocr().proposalsOpen());
    EXPECT_EQ(f.session().History.undoCount(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Undo capture during a reading stops it: no proposals come up over the
// next capture.
TEST(OcrWiring, AReadingStopsWhenItsCaptureEnds)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    OcrFixture f;
    QSignalSpy cancelled(&f.ocr().controller(), &OcrController::cancelled);
    f.form->runCommand(Command::FindSensitiveText);
    ASSERT_TRUE(f.ocr().reading());
    f.form->runCommand(Command::UndoCapture);
    f.form->runCommand(Command::CaptureDesktop);
    ASSERT_TRUE(cancelled.wait(kWait));
    QTest::qWait(50);
    EXPECT_FALSE(f.ocr().proposalsOpen());
    EXPECT_EQ(f.session().History.undoCount(), 1);
}

// Ctrl+R to the end: the reading proposes the address, Enter fills it as one
// undo step, and the view has its keys again.
TEST(OcrWiring, CtrlRFindsTheAddressAndEnterRedactsItAsOneStep)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    OcrFixture f;
    const QImage before = f.session().CaptureImage.copy();
    const int undo = f.session().History.undoCount();
    f.form->activateWindow();
    press(f.form.get(), Qt::Key_Control, Qt::ControlModifier);
    press(f.form.get(), Qt::Key_R, Qt::ControlModifier);
    release(f.form.get(), Qt::Key_R, Qt::ControlModifier);
    release(f.form.get(), Qt::Key_Control);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.ocr().proposalsOpen(); }, kWait));
    ProposalOverlay *overlay = f.ocr().overlay();
    ASSERT_EQ(overlay->proposals().count(), 1);
    const QRect box = overlay->proposals().items()[0].box;
    EXPECT_EQ(overlay->proposals().items()[0].category, SensitiveCategory::Email);
    EXPECT_FALSE(f.editor.isEnabled()) << "the toolbox waits while the proposals are open";
    EXPECT_FALSE(f.enabled(MenuItem::CopyTextItem));

    press(overlay, Qt::Key_Return);
    EXPECT_FALSE(f.ocr().proposalsOpen());
    EXPECT_EQ(f.session().History.undoCount(), undo + 1);
    const QImage &after = f.session().CaptureImage;
    for (const QPoint p : {box.topLeft(), box.center(), box.bottomRight()})
        EXPECT_EQ(after.pixel(p) & 0xFFFFFF, 0u) << p.x() << "," << p.y();
    EXPECT_EQ(after.copy(0, 100, 320, 40), before.copy(0, 100, 320, 40)) << "the plain words stay";
    EXPECT_TRUE(f.editor.isEnabled());
    EXPECT_TRUE(f.enabled(MenuItem::RedactTextItem));
    // Ctrl+Z works on the view again, and takes the boxes back.
    press(f.form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.session().History.undoCount(), undo);
    EXPECT_EQ(f.session().CaptureImage, before);
}

// While the proposals are open, Ctrl+Z, the other Ctrl letters and a right
// click do nothing; ten rounds of proposals and Esc leave the picture and
// its history as they were.
TEST(OcrWiring, OpenProposalsTakeTheViewsKeysAndEscLeavesNoTrace)
{
    OcrFixture f(test::pattern(320, 240));
    f.editor.toolButtons()->ButGoody->click();
    f.editor.goodyPanel()->button(QStringLiteral("BInv"))->click();
    const QImage inverted = f.session().CaptureImage.copy();
    const int undo = f.session().History.undoCount();
    ASSERT_EQ(undo, 2);
    QSignalSpy menuShown(f.form->menus().PopupMenu2, &QMenu::aboutToShow);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        f.propose();
        ASSERT_TRUE(f.ocr().proposalsOpen());
        ProposalOverlay *overlay = f.ocr().overlay();
        // Each key on its own: an undo and a redo would hide each other.
        for (QWidget *to : {static_cast<QWidget *>(f.form.get()), static_cast<QWidget *>(overlay)}) {
            press(to, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(f.session().History.undoCount(), undo);
            press(to, Qt::Key_Z, Qt::ControlModifier, true);
            EXPECT_EQ(f.session().History.undoCount(), undo);
        }
        press(overlay, Qt::Key_Control, Qt::ControlModifier);
        press(overlay, Qt::Key_R, Qt::ControlModifier);
        release(overlay, Qt::Key_R, Qt::ControlModifier);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(80, 50), overlay->mapToGlobal(QPoint(80, 50)));
        QApplication::sendEvent(overlay, &menu);
        QTest::qWait(80); // longer than a key release waits for its repeat
        EXPECT_EQ(f.session().History.undoCount(), undo);
        EXPECT_EQ(f.session().CaptureImage, inverted);
        EXPECT_FALSE(f.ocr().reading());
        // The toolbox's Undo is out of reach too.
        f.editor.historyBar()->ButUndo->click();
        EXPECT_EQ(f.session().History.undoCount(), undo);
        press(overlay, Qt::Key_Escape);
        EXPECT_FALSE(f.ocr().proposalsOpen());
    }
    EXPECT_EQ(menuShown.count(), 0);
    EXPECT_EQ(f.session().History.undoCount(), undo);
    EXPECT_EQ(f.session().History.redoCount(), 0);
    EXPECT_EQ(f.session().CaptureImage, inverted);
    EXPECT_TRUE(f.editor.isEnabled());
    // The view has its keys back.
    press(f.form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.session().History.undoCount(), undo - 1);
}

// Enter and Esc settle the proposals from whichever of the view and the
// toolbox has the keyboard (committing the Text tool's box before a reading
// activates the toolbox, and the window manager may leave it so); other keys
// and other modifiers do not.
TEST(OcrWiring, EnterAndEscSettleTheProposalsFromTheToolboxToo)
{
    OcrFixture f(test::pattern(320, 240));
    const QImage before = f.session().CaptureImage.copy();
    const int undo = f.session().History.undoCount();
    struct Case {
        const char *name;
        bool toolbox;
        int key;
        Qt::KeyboardModifiers mods;
        bool settles, applies;
    };
    const Case cases[] = {
        {"Esc in the toolbox", true, Qt::Key_Escape, Qt::NoModifier, true, false},
        {"Shift+Enter in the toolbox", true, Qt::Key_Return, Qt::ShiftModifier, false, false},
        {"a letter in the toolbox", true, Qt::Key_A, Qt::NoModifier, false, false},
        {"Esc in the view's window", false, Qt::Key_Escape, Qt::NoModifier, true, false},
        {"keypad Enter in the toolbox", true, Qt::Key_Enter, Qt::KeypadModifier, true, true},
    };
    int applied = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!f.ocr().proposalsOpen())
            f.propose();
        ASSERT_TRUE(f.ocr().proposalsOpen());
        QWidget *to = c.toolbox ? static_cast<QWidget *>(&f.editor) : static_cast<QWidget *>(f.form.get());
        press(to, c.key, c.mods);
        release(to, c.key, c.mods);
        EXPECT_EQ(f.ocr().proposalsOpen(), !c.settles);
        applied += c.applies;
        EXPECT_EQ(f.session().History.undoCount(), undo + applied);
    }
    EXPECT_NE(f.session().CaptureImage, before);
    EXPECT_TRUE(f.editor.isEnabled());
}

// The capture ending under open proposals closes them without a change.
TEST(OcrWiring, UndoCaptureClosesOpenProposals)
{
    OcrFixture f(test::pattern(320, 240));
    f.propose();
    QPointer<ProposalOverlay> overlay = f.ocr().overlay();
    ASSERT_TRUE(overlay);
    f.form->runCommand(Command::UndoCapture);
    EXPECT_FALSE(f.ocr().proposalsOpen());
    EXPECT_TRUE(f.editor.isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull());
}

// Ctrl+Z steps back on every press, a held key's repeats included; Ctrl+Y and
// Ctrl+Shift+Z step forward; both only as far as the history goes, and not
// in the Text tool's box, which undoes its own typing.
TEST(OcrWiring, UndoAndRedoKeysFollowTheHistoryAndLeaveTheTextBoxAlone)
{
    OcrFixture f(test::pattern(320, 240));
    const QImage first = f.session().CaptureImage.copy();
    f.editor.toolButtons()->ButGoody->click();
    for (int i = 0; i < 3; ++i)
        f.editor.goodyPanel()->button(QString::fromLatin1(i % 2 ? "BGrey" : "BInv"))->click();
    ASSERT_EQ(f.session().History.undoCount(), 4);
    QWidget *view = f.form.get();
    press(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.session().History.undoCount(), 3);
    // Held: the repeats step on, to the first picture and no further.
    for (int i = 0; i < 5; ++i)
        press(view, Qt::Key_Z, Qt::ControlModifier, true);
    release(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.session().History.undoCount(), 1);
    EXPECT_EQ(f.session().CaptureImage, first);
    EXPECT_FALSE(f.editor.historyBar()->ButUndo->isEnabled());
    press(&f.editor, Qt::Key_Y, Qt::ControlModifier); // in the toolbox
    EXPECT_EQ(f.session().History.redoCount(), 2);
    press(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.session().History.redoCount(), 1);
    // Without Ctrl, Z is just a letter.
    press(view, Qt::Key_Z);
    EXPECT_EQ(f.session().History.redoCount(), 1);

    // The Text tool's box keeps Ctrl+Z for its own text.
    f.editor.toolButtons()->ButText->click();
    f.form->view().ScreenPaintMouseDown(QPoint(40, 40));
    f.form->view().ScreenPaintMouseUp(QPoint(40, 40));
    TTextEdit *box = f.form->view().textBox().Edit1();
    ASSERT_TRUE(f.form->view().textBox().isOpen());
    QTest::keyClicks(box, QStringLiteral("abc"));
    const int undo = f.session().History.undoCount();
    press(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.session().History.undoCount(), undo);
    EXPECT_NE(box->text(), QStringLiteral("abc")) << "the box undid its typing";
}
