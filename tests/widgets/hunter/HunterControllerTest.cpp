/*
 * Tests a window that follows the pointer over a fake 800 x 600 patterned screen and shows it
 * enlarged. The fixture builds a fake platform, settings, an output recorder and the form, then a
 * controller over them. Tests start a hunt with the capture button, a left press on the view or
 * hot key 1006, and stop it the same ways. Each screen read bumps the fake screen's grab counter,
 * so waiting on that counter is how a test knows timer ticks have run. The expected view is
 * rebuilt from the controller's geometry; the tests also check that output buttons follow the
 * frozen state and that the hot key follows the window being open.
 */
#include "PatternImage.h"
#include "widgets/FakePictureOutputs.h"
#include "widgets/MessageBoxes.h"

#include "hunter/HunterController.h"
#include "hunter/HunterForm.h"
#include "platform/fake/FakePlatform.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Members are destroyed in reverse order after the destructor body, so the controller goes before
// the form, outputs, settings and fake platform it holds references to.
struct HunterFixture {
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    test::FakePictureOutputs outputs;
    THunterForm form;
    std::unique_ptr<HunterController> hunter;

    HunterFixture()
    {
        // The 800 x 600 here must match the screen rectangle that expected() treats as on screen.
        fake.screen->screen = test::pattern(800, 600);
        fake.cursor->pos = QPoint(300, 200);
        // Built in the body so the fake screen and cursor already hold their picture and position
        // when the controller gets them.
        hunter = std::make_unique<HunterController>(*fake.screen, *fake.cursor, *fake.hotKeys, settings, outputs, form);
    }
    // Runs before any member is destroyed, so the form is hidden while the controller still
    // exists.
    ~HunterFixture() { form.hide(); }

    void open()
    {
        hunter->show();
        // A failed assertion here only returns from open(); the calling test goes on, so later
        // checks report the real failure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Lets the timer run until `n` more ticks have read the screen.
    bool waitTicks(int n)
    {
        // Counted from the current grab count, so reads that happened before the call do not count
        // toward `n`.
        const int until = fake.screen->grabCalls + n;
        QElapsedTimer t;
        t.start();
        // qWait runs the event loop, which the controller's timer needs in order to tick; the 3
        // second limit keeps a stopped timer from hanging the test.
        while (fake.screen->grabCalls < until && t.elapsed() < 3000)
            QTest::qWait(10);
        // False on timeout, so callers wrap it in ASSERT_TRUE and stop before comparing a stale
        // view.
        return fake.screen->grabCalls >= until;
    }
    // Expected and empty pictures are built at this size, so they compare with the view bitmap
    // pixel for pixel.
    QSize view() const { return form.PaintHunter->pixelSize(); }
    // The view as it must look with the pointer at `p`: each view pixel the
    // screen pixel its position falls in, black off the screen.
    QImage expected(QPoint p) const
    {
        const HunterGeometry g = hunter->geometry();
        const QRect source = g.sourceRect(p);
        QImage out(view(), QImage::Format_RGB32);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                // Integer division picks the source pixel: with a 50 pixel wide source over a 200
                // pixel view, x = 7 gives 7 * 50 / 200 = 1, so pixels 4 to 7 all show source
                // column 1.
                const QPoint at = source.topLeft() +
                                  QPoint(x * source.width() / out.width(), y * source.height() / out.height());
                // With the pointer near an edge, as at 3,598, part of the source lies off the
                // screen and those pixels must be opaque black.
                out.setPixel(x, y, QRect(0, 0, 800, 600).contains(at) ? test::patternAt(at.x(), at.y()) : 0xFF000000u);
            }
        return out;
    }
    // True only when all four output buttons are enabled; a mix makes both this and
    // outputDisabled() false.
    bool outputEnabled() const
    {
        return form.ButSave->isEnabled() && form.ButCopy->isEnabled() && form.ButPrint->isEnabled() &&
               form.ButMail->isEnabled();
    }
    bool outputDisabled() const
    {
        return !form.ButSave->isEnabled() && !form.ButCopy->isEnabled() && !form.ButPrint->isEnabled() &&
               !form.ButMail->isEnabled();
    }
    // In the view's own widget coordinates, the place where the press and release tests aim.
    QPoint viewCentre() const { return form.PaintHunter->rect().center(); }
};

TEST(Hunter, OpensIdleWithAnEmptyPictureAndTheFinishKeyHeld)
{
    HunterFixture f;
    f.settings.HunterWidth = 260;
    f.settings.HunterHeight = 300;
    f.open();
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Hunter"));
    EXPECT_EQ(f.form.size(), QSize(260, 300));
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_TRUE(f.outputDisabled());
    EXPECT_FALSE(f.form.ButCapture->isChecked());
    const QColor colour = f.form.palette().color(QPalette::Window);
    QImage empty(f.view(), QImage::Format_RGB32);
    empty.fill(colour);
    EXPECT_EQ(f.hunter->viewBitmap(), empty);
    EXPECT_EQ(f.form.statusText(), QStringLiteral("%1 x %2").arg(f.view().width()).arg(f.view().height()));
    // The finish key is registered as soon as the window opens, before any hunt; modifiers 2 show
    // in the title as Ctrl, as the capture test reads it.
    ASSERT_TRUE(f.fake.hotKeys->registered.contains(1006));
    EXPECT_EQ(f.fake.hotKeys->registered[1006].key, 'H');
    EXPECT_EQ(f.fake.hotKeys->registered[1006].modifiers, 2u);
    // Opening alone reads nothing from the screen; reads begin only with a hunt.
    EXPECT_EQ(f.fake.screen->grabCalls, 0);
    // The marker: one pixel at the centre at 100%.
    const HunterGeometry g = f.hunter->geometry();
    // At 100% the marker is the single pixel at the geometry's centre.
    EXPECT_EQ(f.form.PaintHunter->ShapeHunter.rect, QRect(g.cx, g.cy, 1, 1));
    EXPECT_TRUE(f.form.PaintHunter->ShapeHunter.visible);
}

TEST(Hunter, CaptureButtonHuntsAndFreezes)
{
    HunterFixture f;
    f.open();
    f.form.ComboBox1->setCurrentIndex(3); // 400%
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    EXPECT_TRUE(f.hunter->hunting());
    EXPECT_TRUE(f.form.ButCapture->isChecked());
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Hunter - to finish Ctrl+H"));
    EXPECT_TRUE(f.outputDisabled());
    ASSERT_TRUE(f.waitTicks(1));
    EXPECT_EQ(f.hunter->viewBitmap(), f.expected(QPoint(300, 200)));

    // The view follows the pointer, also to the screen's edge.
    f.fake.cursor->pos = QPoint(3, 598);
    ASSERT_TRUE(f.waitTicks(2));
    EXPECT_EQ(f.hunter->viewBitmap(), f.expected(QPoint(3, 598)));

    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_FALSE(f.form.ButCapture->isChecked());
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Hunter"));
    EXPECT_TRUE(f.outputEnabled());
    const QImage frozen = f.hunter->viewBitmap();
    // A frozen view must not read the screen again: the count stays put over the 200 ms wait and
    // the bitmap ignores the moved pointer.
    const int grabs = f.fake.screen->grabCalls;
    f.fake.cursor->pos = QPoint(500, 100);
    QTest::qWait(200);
    EXPECT_EQ(f.fake.screen->grabCalls, grabs);
    EXPECT_EQ(f.hunter->viewBitmap(), frozen);

    // A hunt after a hunt starts where the pointer is now.
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    EXPECT_TRUE(f.outputDisabled());
    ASSERT_TRUE(f.waitTicks(1));
    EXPECT_EQ(f.hunter->viewBitmap(), f.expected(QPoint(500, 100)));
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    EXPECT_TRUE(f.outputEnabled());
}

TEST(Hunter, FinishKeyFreezesOnlyAHunt)
{
    HunterFixture f;
    // Entry 3 of the hot key settings is what id 1006 gets; modifiers 6 appear in the title as
    // Ctrl+Shift.
    f.settings.HotKeyName[3] = QStringLiteral("J");
    f.settings.HotKeyModifiers[3] = 6;
    f.open();
    EXPECT_EQ(f.fake.hotKeys->registered[1006].key, 'J');
    EXPECT_EQ(f.fake.hotKeys->registered[1006].modifiers, 6u);

    // Idle: the key does nothing.
    f.fake.hotKeys->press(1006);
    // Pressed while idle, the finish key starts nothing and leaves the output buttons off.
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_TRUE(f.outputDisabled());

    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Hunter - to finish Ctrl+Shift+J"));
    ASSERT_TRUE(f.waitTicks(1));
    // Another program's key (and the main window's) leaves the hunt alone.
    f.fake.hotKeys->press(1001);
    // Id 1001 is not the finish key, so the hunt goes on.
    EXPECT_TRUE(f.hunter->hunting());
    // Held down, the key comes again and again.
    for (int i = 0; i < 5; ++i)
        f.fake.hotKeys->press(1006);
    // Repeated presses stop the hunt once; the later ones find it idle and do nothing, so it stays
    // frozen with outputs on.
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_TRUE(f.outputEnabled());
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Hunter"));
    const int grabs = f.fake.screen->grabCalls;
    QTest::qWait(150);
    EXPECT_EQ(f.fake.screen->grabCalls, grabs);

    // Closed, the key is the system's again; it comes back with the window.
    f.form.close();
    // Closing unregisters the key; the press after that must have no effect, and reopening
    // registers it again.
    EXPECT_FALSE(f.fake.hotKeys->registered.contains(1006));
    f.fake.hotKeys->press(1006);
    f.open();
    EXPECT_TRUE(f.fake.hotKeys->registered.contains(1006));
}

TEST(Hunter, ARefusedFinishKeyIsReportedAndTheButtonStillStops)
{
    HunterFixture f;
    // Registration of Ctrl+H is made to fail, so the window must report it in a message box.
    f.fake.hotKeys->refused.append({'H', 2u});
    test::MessageBoxes boxes;
    f.open();
    QElapsedTimer t;
    t.start();
    // Polls up to 2 seconds because the box is not there yet when open() returns.
    while (boxes.seen.isEmpty() && t.elapsed() < 2000)
        QTest::qWait(10);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text,
              QStringLiteral("Ctrl+H hot key was not registered in system. Try set another one via the Options item."));
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Tessaly"));
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Yes);
    EXPECT_FALSE(f.fake.hotKeys->registered.contains(1006));

    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    ASSERT_TRUE(f.waitTicks(1));
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_TRUE(f.outputEnabled());
    f.form.close();
    // Closing after a failed registration brings up no second box.
    EXPECT_EQ(boxes.seen.size(), 1);
}

TEST(Hunter, PressDragAndReleaseKeepsThePlaceOfTheRelease)
{
    HunterFixture f;
    f.open();
    f.form.ComboBox1->setCurrentIndex(14); // 3000%
    QWidget *view = f.form.PaintHunter;
    QTest::mousePress(view, Qt::LeftButton, {}, f.viewCentre());
    EXPECT_TRUE(f.hunter->hunting());
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Hunter - Up button to finish"));
    EXPECT_TRUE(f.form.ButCapture->isChecked());
    EXPECT_TRUE(f.outputDisabled());
    ASSERT_TRUE(f.waitTicks(1));

    // The pointer crosses another window; the release comes there (the view
    // keeps the mouse while the button is down).
    f.fake.cursor->pos = QPoint(700, 50);
    ASSERT_TRUE(f.waitTicks(2));
    // The release lands far outside the view, yet it still ends the hunt, and the bitmap keeps the
    // pointer's place at the release, 700,50.
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(-300, -200));
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_TRUE(f.outputEnabled());
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Hunter"));
    EXPECT_EQ(f.hunter->viewBitmap(), f.expected(QPoint(700, 50)));

    // The right button is no hunt.
    QTest::mousePress(view, Qt::RightButton, {}, f.viewCentre());
    EXPECT_FALSE(f.hunter->hunting());
    QTest::mouseRelease(view, Qt::RightButton, {}, f.viewCentre());

    // A double click: press, release, double click, release; it ends frozen.
    f.fake.cursor->pos = QPoint(100, 100);
    int presses = 0;
    // Counts press signals from the view to show the double click is seen as a press too.
    QObject::connect(f.form.PaintHunter, &TPaintHunter::leftPressed, [&] { ++presses; });
    QTest::mousePress(view, Qt::LeftButton, {}, f.viewCentre());
    QTest::mouseRelease(view, Qt::LeftButton, {}, f.viewCentre());
    // The 10 ms delay keeps this press within the double click interval, so it arrives as a double
    // click.
    QTest::mousePress(view, Qt::LeftButton, {}, f.viewCentre(), 10);
    EXPECT_TRUE(f.hunter->hunting());
    QTest::mouseRelease(view, Qt::LeftButton, {}, f.viewCentre());
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_TRUE(f.outputEnabled());
}

TEST(Hunter, OutputsGetWhatTheViewShows)
{
    HunterFixture f;
    f.open();
    f.form.ComboBox1->setCurrentIndex(1);
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    ASSERT_TRUE(f.waitTicks(1));
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    const QImage shown = f.hunter->viewBitmap();
    ASSERT_EQ(shown.size(), f.view());

    // With QuickSaving off, the save button goes through the dialog; on, it saves quickly, giving
    // the first two entries of the table.
    f.settings.QuickSaving = false;
    QTest::mouseClick(f.form.ButSave, Qt::LeftButton);
    f.settings.QuickSaving = true;
    QTest::mouseClick(f.form.ButSave, Qt::LeftButton);
    QTest::mouseClick(f.form.ButCopy, Qt::LeftButton);
    QTest::mouseClick(f.form.ButPrint, Qt::LeftButton);
    QTest::mouseClick(f.form.ButMail, Qt::LeftButton);
    // With a 24 bit screen, print gets BGR888 instead of RGB32; copy is BGR888 either way.
    f.fake.screen->bpp = 24;
    QTest::mouseClick(f.form.ButPrint, Qt::LeftButton);

    struct Want {
        const char *kind;
        QImage::Format format;
    };
    // Order matches the clicks above; every entry must hold the same pixels as the frozen view.
    const Want want[] = {{"saveWithDialog", QImage::Format_RGB32}, {"saveQuickly", QImage::Format_RGB32},
                         {"copy", QImage::Format_BGR888},          {"print", QImage::Format_RGB32},
                         {"mail", QImage::Format_RGB32},           {"print", QImage::Format_BGR888}};
    ASSERT_EQ(f.outputs.sent.size(), std::size(want));
    for (std::size_t i = 0; i < f.outputs.sent.size(); ++i) {
        const test::FakePictureOutputs::Sent &c = f.outputs.sent[i];
        SCOPED_TRACE(c.way.toStdString());
        EXPECT_EQ(c.way, QLatin1String(want[i].kind));
        EXPECT_EQ(c.from, PictureSource::Hunter);
        EXPECT_EQ(c.picture.format(), want[i].format);
        EXPECT_EQ(c.picture.convertToFormat(QImage::Format_RGB32), shown);
    }
    // A copy handed on is the window's no longer: the next hunt leaves it be.
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    // A new hunt changes the view, but the picture already sent keeps what was shown.
    f.fake.cursor->pos = QPoint(10, 10);
    ASSERT_TRUE(f.waitTicks(1));
    EXPECT_EQ(f.outputs.sent[1].picture, shown);
}

TEST(Hunter, CursorPictureAtItsHotSpotInsteadOfTheMarker)
{
    HunterFixture f;
    f.open();
    f.form.ComboBox1->setCurrentIndex(4);
    // No cursor to be had: the button stays up.
    QTest::mouseClick(f.form.ButCursor, Qt::LeftButton);
    EXPECT_FALSE(f.form.ButCursor->isChecked());
    EXPECT_FALSE(f.hunter->cursorShown());
    EXPECT_TRUE(f.form.PaintHunter->ShapeHunter.visible);

    QImage arrow(6, 9, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(0xFF00FF00);
    // A 6 x 9 cursor with hot spot 2,3: its top left lands at cx - 2, cy - 3, so the hot spot sits
    // on the view's centre.
    f.fake.cursor->cursor = CursorPicture{arrow, QPoint(2, 3)};
    QTest::mouseClick(f.form.ButCursor, Qt::LeftButton);
    EXPECT_TRUE(f.form.ButCursor->isChecked());
    EXPECT_FALSE(f.form.PaintHunter->ShapeHunter.visible);
    // Turning the cursor on hides the marker and redraws the frozen bitmap with the cursor right
    // away.
    const HunterGeometry g = f.hunter->geometry();
    // Drawn at once, onto the picture as it is.
    EXPECT_EQ(f.hunter->viewBitmap().pixel(g.cx - 2, g.cy - 3), 0xFF00FF00u);

    // The pointer's shape changes during the hunt; the one taken is drawn.
    f.fake.cursor->cursor.reset();
    // The fake now offers no cursor, yet the picture taken when the button was pressed is the one
    // drawn on each tick.
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    ASSERT_TRUE(f.waitTicks(2));
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    QImage withCursor = f.expected(QPoint(300, 200));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 6; ++x)
            withCursor.setPixel(g.cx - 2 + x, g.cy - 3 + y, 0xFF00FF00u);
    EXPECT_EQ(f.hunter->viewBitmap(), withCursor);
    EXPECT_EQ(f.hunter->outputPicture(), withCursor);

    QTest::mouseClick(f.form.ButCursor, Qt::LeftButton);
    EXPECT_FALSE(f.hunter->cursorShown());
    EXPECT_TRUE(f.form.PaintHunter->ShapeHunter.visible);
}

TEST(Hunter, ClosingMidHuntStopsItAndReopeningStartsAfresh)
{
    HunterFixture f;
    f.open();
    f.form.ComboBox1->setCurrentIndex(5);
    QTest::mousePress(f.form.PaintHunter, Qt::LeftButton, {}, f.viewCentre());
    ASSERT_TRUE(f.waitTicks(1));
    // The size at close is written back to the settings and used on the next open.
    f.form.resize(300, 320);
    f.form.close();
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_FALSE(f.fake.hotKeys->registered.contains(1006));
    EXPECT_EQ(f.settings.HunterWidth, 300);
    EXPECT_EQ(f.settings.HunterHeight, 320);
    const int grabs = f.fake.screen->grabCalls;
    QTest::qWait(150);
    EXPECT_EQ(f.fake.screen->grabCalls, grabs);

    f.open();
    EXPECT_EQ(f.form.size(), QSize(300, 320));
    EXPECT_EQ(f.form.ComboBox1->currentIndex(), 5); // the scale survives
    // Index 5 gives a scale of 6, kept across the close.
    EXPECT_EQ(f.hunter->geometry().s, 6);
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_FALSE(f.form.ButCapture->isChecked());
    EXPECT_TRUE(f.outputDisabled());
    QImage empty(f.view(), QImage::Format_RGB32);
    empty.fill(f.form.palette().color(QPalette::Window));
    EXPECT_EQ(f.hunter->viewBitmap(), empty);
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Hunter"));

    // Esc ends a hunt first, and closes the window only when idle.
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    // The first Esc only ends the hunt; the window stays until an Esc arrives while idle.
    QTest::keyClick(&f.form, Qt::Key_Escape);
    EXPECT_FALSE(f.hunter->hunting());
    EXPECT_TRUE(f.form.isVisible());
    QTest::keyClick(&f.form, Qt::Key_Escape);
    EXPECT_FALSE(f.form.isVisible());
    EXPECT_FALSE(f.fake.hotKeys->registered.contains(1006));
}

TEST(Hunter, ResizingFollowsTheViewWhileHunting)
{
    HunterFixture f;
    f.open();
    f.form.ComboBox1->setCurrentIndex(2);
    QTest::mouseClick(f.form.ButCapture, Qt::LeftButton);
    ASSERT_TRUE(f.waitTicks(1));
    // Odd growth by 37 and 21 checks that geometry, marker and status follow a size that does not
    // divide evenly.
    f.form.resize(f.form.width() + 37, f.form.height() + 21);
    // Delivers the resize before waiting, so the ticks counted after it use the new view size.
    QApplication::processEvents();
    ASSERT_TRUE(f.waitTicks(2));
    const QSize view = f.view();
    // Index 2 is scale 3; the geometry must equal the one rebuilt from the new view size.
    EXPECT_EQ(f.hunter->geometry(), HunterGeometry::forView(view, 3));
    EXPECT_EQ(f.form.PaintHunter->ShapeHunter.rect, f.hunter->geometry().marker());
    EXPECT_EQ(f.form.statusText(), QStringLiteral("%1 x %2").arg(view.width()).arg(view.height()));
    EXPECT_EQ(f.hunter->viewBitmap(), f.expected(QPoint(300, 200)));
}

} // namespace
