// The depository's window and controller with a recording outputs port and
// shell, through the offscreen clipboard and real mouse events.

#include "widgets/FakePictureOutputs.h"
#include "widgets/FakeShellPort.h"
#include "PatternImage.h"

#include "depository/DepositForm.h"
#include "depository/DepositoryController.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>

using namespace orvex;

namespace {

// Counts the shell calls the controller makes. captureShown sets what captureShownOrPicking
// reports, which decides whether the depository opens modally.
struct RecordingShell : test::FakeMarkers<DepositoryShell> {
    bool captureShown = false;
    int unregistered = 0, registered = 0, clipboardChanges = 0, floatingEmptied = 0;

    bool captureShownOrPicking() const override { return captureShown; }
    void UnregisterHotKeys() override { ++unregistered; }
    void RegisterHotKeys() override { ++registered; }
    void clipboardChanged() override { ++clipboardChanges; }
    void emptyFloatingPicture() override { ++floatingEmptied; }
};

// The controller is declared last, so the settings, outputs, shell and form it refers to are built
// before it and destroyed after it.
struct Depository {
    Settings settings;
    test::FakePictureOutputs outputs;
    RecordingShell shell;
    TDepositForm form;
    DepositoryController controller{settings, outputs, shell, QGuiApplication::clipboard(), form};

    Depository()
    {
        form.show();
        // Waiting for exposure lets later grabs and mouse events reach a window that has been laid
        // out and painted.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The clipboard is shared by every test, so it is cleared to keep one test's picture out of
    // the next.
    ~Depository() { QGuiApplication::clipboard()->clear(); }

    const ThumbnailGeometry &g() const { return controller.store().geometry(); }
    // A real click (press and release) at a point of the strip, scrolled
    // into view first.
    void clickStrip(QPoint at)
    {
        // Scrolls the point into the viewport before clicking it.
        form.ScrollBox1->ensureVisible(at.x(), at.y(), 0, 0);
        QTest::mouseClick(form.Strip, Qt::LeftButton, {}, at);
    }
    void clickPicture(int i) { clickStrip(form.Strip->pictureRect(i).center() + QPoint(1, 1)); }
};

QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    // Both images are converted to 3-byte BGR888 with no alpha, so pictures held in different
    // formats compare by colour alone.
    const QImage x = a.convertToFormat(QImage::Format_BGR888), y = b.convertToFormat(QImage::Format_BGR888);
    for (int r = 0; r < x.height(); ++r)
        if (std::memcmp(x.constScanLine(r), y.constScanLine(r), std::size_t(x.width()) * 3) != 0)
            return false;
    return true;
}

bool clipboardHasPicture()
{
    // A null mime data object counts as no picture.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// What the strip shows at a point of its own.
QColor shownAt(TDepositStrip *strip, QPoint p)
{
    // Renders a 1 x 1 region of the widget and reads the one pixel it produced.
    return strip->grab(QRect(p, QSize(1, 1))).toImage().pixelColor(0, 0);
}

} // namespace

TEST(Depository, ThreeCopiesThenDeletingTheMiddleOne)
{
    Depository d;
    const QImage a = solid(100, 50, Qt::red), b = test::pattern(640, 480), c = solid(1650, 500, Qt::blue);
    // Each deposit selects the newest copy, so after three the selection is index 2.
    for (const QImage &p : {a, b, c})
        d.controller.DepositImage(p);
    EXPECT_EQ(d.controller.store().count(), 3);
    EXPECT_EQ(d.controller.store().selected(), 2);
    EXPECT_TRUE(d.form.ButDelete->isEnabled());
    // Each copy's slot is where the layout puts it, the newest framed.
    EXPECT_EQ(d.form.Strip->height(), 3 * (d.g().H + 4));
    const QPoint framed = d.form.Strip->pictureRect(2).topLeft();
    d.form.ScrollBox1->ensureVisible(framed.x(), framed.y(), 0, 0);
    // Picture c is blue, so the red at the slot's top-left corner is the frame drawn around the
    // selected copy.
    EXPECT_EQ(shownAt(d.form.Strip, framed), QColor(Qt::red));

    // Clicking a picture selects it and places that copy on the clipboard.
    d.clickPicture(1);
    EXPECT_EQ(d.controller.store().selected(), 1);
    EXPECT_TRUE(samePixels(QGuiApplication::clipboard()->image(), b));
    EXPECT_EQ(d.form.StatusText->text(), QStringLiteral("Selected image is placed into clipboard"));

    // Deleting the selected copy leaves nothing selected and empties the clipboard. The later
    // copies move up one slot.
    QTest::mouseClick(d.form.ButDelete, Qt::LeftButton);
    EXPECT_EQ(d.controller.store().count(), 2);
    EXPECT_EQ(d.controller.store().selected(), -1);
    EXPECT_TRUE(samePixels(d.controller.store().picture(0), a));
    EXPECT_TRUE(samePixels(d.controller.store().picture(1), c));
    EXPECT_EQ(d.controller.store().caption(1), QStringLiteral("1650 x 500"));
    EXPECT_FALSE(clipboardHasPicture());
    EXPECT_EQ(d.form.StatusText->text(), QStringLiteral("Clipboard is empty"));
    // With no selection, save, print and delete are disabled; Clear stays enabled while copies
    // remain.
    EXPECT_FALSE(d.form.ButSave->isEnabled() || d.form.ButPrint->isEnabled() || d.form.ButDelete->isEnabled());
    EXPECT_TRUE(d.form.ButClear->isEnabled());
    EXPECT_EQ(d.form.Strip->height(), 2 * (d.g().H + 4));
    // The second slot now shows the third picture: blue, centred, unframed.
    const QRect second = d.form.Strip->pictureRect(1);
    d.form.ScrollBox1->ensureVisible(second.center().x(), second.center().y(), 0, 0);
    EXPECT_EQ(shownAt(d.form.Strip, second.center()), QColor(Qt::blue));
    // The corner is not red, so the copy now in slot 1 is not framed.
    EXPECT_NE(shownAt(d.form.Strip, second.topLeft()), QColor(Qt::red));
}

// Clear empties the clipboard even when it holds another program's picture, and asks the shell
// once to empty the floating picture.
TEST(Depository, ClearEmptiesAForeignClipboardPictureAndTheFloatingPicture)
{
    Depository d;
    d.controller.DepositImage(solid(300, 200, Qt::green));
    d.controller.DepositImage(solid(30, 20, Qt::yellow));
    // Another program's picture.
    QGuiApplication::clipboard()->setImage(solid(40, 40, Qt::magenta));
    ASSERT_TRUE(clipboardHasPicture());
    QTest::mouseClick(d.form.ButClear, Qt::LeftButton);
    EXPECT_FALSE(clipboardHasPicture());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_EQ(d.shell.floatingEmptied, 1);
    EXPECT_EQ(d.controller.store().count(), 0);
    EXPECT_TRUE(d.controller.currentImage().isNull());
    // An empty strip shrinks to 0 x 0, which leaves the scroll bar no range.
    EXPECT_EQ(d.form.Strip->size(), QSize(0, 0));
    EXPECT_EQ(d.form.ScrollBox1->verticalScrollBar()->maximum(), 0);
    for (QToolButton *b : {d.form.ButSave, d.form.ButPrint, d.form.ButDelete, d.form.ButClear})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(d.form.StatusText->text(), QStringLiteral("Clipboard is empty"));
    // Ten more change nothing further, and a new copy starts a new strip.
    for (int i = 0; i < 10; ++i)
        d.controller.ButClearClick();
    EXPECT_EQ(d.controller.store().count(), 0);
    d.controller.DepositImage(solid(10, 10, Qt::black));
    // The first copy after a clear is selected at index 0 in a strip one slot tall.
    EXPECT_EQ(d.controller.store().selected(), 0);
    EXPECT_EQ(d.form.Strip->height(), d.g().H + 4);
}

TEST(Depository, SaveAndPrintSendTheNewestCopyOrTheChosenOne)
{
    Depository d;
    const QImage first = solid(120, 80, Qt::red), second = test::pattern(333, 77);
    d.controller.DepositImage(first);
    d.controller.DepositImage(second);
    // With nothing clicked, the newest copy is sent, through the save dialog, marked as coming
    // from the depository.
    QTest::mouseClick(d.form.ButSave, Qt::LeftButton);
    ASSERT_EQ(d.outputs.sent.size(), 1u);
    EXPECT_EQ(d.outputs.last().way, QStringLiteral("saveWithDialog"));
    EXPECT_EQ(d.outputs.last().from, PictureSource::Depository);
    EXPECT_TRUE(samePixels(d.outputs.last().picture, second));

    d.clickPicture(0);
    // QuickSaving is read when Save is clicked, so changing the setting after construction
    // switches the way the picture is sent.
    d.settings.QuickSaving = true;
    QTest::mouseClick(d.form.ButSave, Qt::LeftButton);
    EXPECT_EQ(d.outputs.last().way, QStringLiteral("saveQuickly"));
    EXPECT_TRUE(samePixels(d.outputs.last().picture, first));
    QTest::mouseClick(d.form.ButPrint, Qt::LeftButton);
    EXPECT_EQ(d.outputs.last().way, QStringLiteral("print"));
    EXPECT_TRUE(samePixels(d.outputs.last().picture, first));
}

TEST(Depository, ClicksBesideTheThumbnails)
{
    Depository d;
    d.controller.DepositImage(solid(100, 50, Qt::red));
    d.controller.DepositImage(solid(100, 50, Qt::green));
    // Records the clipboard-change count so the check at the end needs only an increase.
    const int before = d.shell.clipboardChanges;
    // The caption bar and the bevels are not the picture: nothing happens.
    d.clickStrip(d.form.Strip->captionRect(0).center());
    EXPECT_EQ(d.controller.store().selected(), 1);
    // Between two slots: the selection goes and the clipboard is emptied.
    QGuiApplication::clipboard()->setImage(solid(5, 5, Qt::cyan));
    // Two pixels above slot 1 is the gap between slots. Because a copy was selected, the click
    // deselects it and clears even the foreign clipboard picture.
    d.clickStrip(QPoint(50, d.g().slotRect(1).top() - 2));
    EXPECT_EQ(d.controller.store().selected(), -1);
    EXPECT_FALSE(clipboardHasPicture());
    EXPECT_EQ(d.form.StatusText->text(), QStringLiteral("Clipboard is empty"));
    EXPECT_FALSE(d.form.ButSave->isEnabled());
    EXPECT_TRUE(d.form.ButClear->isEnabled());
    EXPECT_GT(d.shell.clipboardChanges, before);
    // Below the last slot and right of the strip is the scroll box itself.
    d.clickPicture(1);
    ASSERT_EQ(d.controller.store().selected(), 1);
    QWidget *viewport = d.form.ScrollBox1->viewport();
    // The viewport's bottom-right corner lies outside the strip, and a click there deselects in
    // the same way.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 3, viewport->height() - 3));
    EXPECT_EQ(d.controller.store().selected(), -1);
    EXPECT_FALSE(clipboardHasPicture());
    // With nothing selected such a click leaves another program's picture.
    QGuiApplication::clipboard()->setImage(solid(5, 5, Qt::cyan));
    d.clickStrip(QPoint(5, 5));
    EXPECT_TRUE(clipboardHasPicture());
    // A double click on a picture (press, release, double click, release)
    // selects it and puts it on the clipboard.
    const QPoint p = d.form.Strip->pictureRect(0).center();
    // The first click selects the picture; the double click then goes through the sequence of
    // press, release, double click and release.
    QTest::mouseClick(d.form.Strip, Qt::LeftButton, {}, p);
    QTest::mouseDClick(d.form.Strip, Qt::LeftButton, {}, p);
    EXPECT_EQ(d.controller.store().selected(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(0, 0), QColor(Qt::red));
}

TEST(Depository, NewCopiesScrollIntoView)
{
    Depository d;
    // A fixed window size makes the viewport shorter than twelve slots, so the strip has to
    // scroll.
    d.form.resize(d.form.px(215), d.form.px(378));
    QScrollBar *bar = d.form.ScrollBox1->verticalScrollBar();
    const int step = d.g().H + 4;
    for (int i = 1; i <= 12; ++i) {
        d.controller.DepositImage(solid(50 + i, 40, QColor(i * 20, 0, 0)));
        // Processing events lets the layout and scroll range update before the checks.
        QApplication::processEvents();
        EXPECT_EQ(d.form.Strip->height(), i * step);
        // Each new copy scrolls its slot's top, (i - 1) * step, into view, held at the scroll
        // bar's maximum.
        EXPECT_EQ(bar->value(), std::min((i - 1) * step, bar->maximum())) << i;
    }
    // The newest slot is in view.
    const QRect newest = d.g().slotRect(11);
    EXPECT_GE(newest.top(), bar->value());
    EXPECT_LE(newest.bottom(), bar->value() + d.form.ScrollBox1->viewport()->height() + step);
    // Deleting it shortens the range; the view stays within it.
    d.controller.ButDeleteClick();
    QApplication::processEvents();
    EXPECT_EQ(d.form.Strip->height(), 11 * step);
    EXPECT_LE(bar->value(), bar->maximum());
}

TEST(Depository, OpenedFromTheTrayItIsModalAndLeavesTheHotKeysMeanwhile)
{
    Depository d;
    d.form.hide();
    bool wasModal = false;
    int unregisteredMeanwhile = -1, registeredMeanwhile = -1;
    DialogMarker markerMeanwhile = DialogMarker::None;
    // DepositoryItem1Click does not return while the form is modal, so this zero-delay timer runs
    // inside the modal loop. It checks the state there, then closes the form.
    QTimer::singleShot(0, [&] {
        wasModal = d.form.isVisible() && d.form.isModal() && QApplication::activeModalWidget() == &d.form;
        unregisteredMeanwhile = d.shell.unregistered;
        registeredMeanwhile = d.shell.registered;
        markerMeanwhile = d.shell.marker;
        d.form.close();
    });
    d.controller.DepositoryItem1Click();
    EXPECT_TRUE(wasModal);
    // Hot keys are unregistered once while the modal form is open, and registered again only after
    // it closes.
    EXPECT_EQ(unregisteredMeanwhile, 1);
    EXPECT_EQ(registeredMeanwhile, 0);
    EXPECT_EQ(markerMeanwhile, DialogMarker::DepositoryModal);
    EXPECT_EQ(d.shell.registered, 1);
    EXPECT_EQ(d.shell.marker, DialogMarker::None);
    EXPECT_FALSE(d.form.isVisible());
    EXPECT_FALSE(d.form.isModal());
    EXPECT_FALSE(d.controller.modalOpen());

    // Beside a shown capture it opens without waiting and keeps the keys.
    d.shell.captureShown = true;
    d.controller.DepositoryItem1Click();
    EXPECT_TRUE(d.form.isVisible());
    EXPECT_FALSE(d.form.isModal());
    EXPECT_EQ(d.shell.unregistered, 1);
    EXPECT_EQ(d.shell.markers.size(), 2);
}

TEST(Depository, ShowingAgainKeepsTheStripAndSelection)
{
    Depository d;
    d.controller.DepositImage(solid(60, 60, Qt::red));
    d.controller.DepositImage(solid(60, 60, Qt::green));
    d.clickPicture(0);
    // Hiding and showing again keeps the store, the selection and the button and status state.
    d.form.hide();
    d.form.show();
    EXPECT_EQ(d.controller.store().selected(), 0);
    EXPECT_TRUE(d.form.ButSave->isEnabled());
    EXPECT_TRUE(d.form.ButClear->isEnabled());
    EXPECT_EQ(d.form.StatusText->text(), QStringLiteral("Selected image is placed into clipboard"));
    EXPECT_EQ(d.form.windowTitle(), QStringLiteral("Depository for screenshots"));
}
