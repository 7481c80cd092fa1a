// The Hunter on a real X desktop: the screen read through shared memory, the
// pointer moved by another program, the finish key pressed in the X server.

#include "../platform/DesktopTestUtil.h"
#include "PatternImage.h"
#include "widgets/FakePictureOutputs.h"
#include "widgets/FakeShellPort.h"
#include "widgets/MessageBoxes.h"

#include "hunter/HunterController.h"
#include "hunter/HunterForm.h"
#include "output/SaveController.h"
#include "platform/x11/X11CursorSource.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/XConnection.h"

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

using namespace orvex;
using orvex::test::runTool;
using orvex::test::waitFor;

namespace {

// A window of known pixels, never activated, above the others.
class PatternWindow : public QWidget {
public:
    // The window is frameless, on top and never focused, so the Hunter keeps the keyboard and the
    // screen shows exactly these pixels at `at`.
    explicit PatternWindow(QRect at)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
          picture(test::pattern(at.width(), at.height()))
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setGeometry(at);
    }
    QImage picture;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, picture); }
};

// Another program on the display holding a key.
class OtherClient {
public:
    // It opens a connection of its own, so its grabs belong to a client other than the program's.
    OtherClient() : m_x(x11::XConnection::open()) {}
    bool grab(xcb_keysym_t sym, std::uint16_t mods)
    {
        xcb_connection_t *c = m_x->get();
        xcb_key_symbols_t *syms = xcb_key_symbols_alloc(c);
        // Only the first keycode found for the keysym is grabbed.
        x11::Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(syms, sym));
        xcb_key_symbols_free(syms);
        if (!codes)
            return false;
        m_code = codes.get()[0];
        m_mods = mods;
        // The checked request waits for the server's answer, so a grab that another client already
        // holds shows up here as an error.
        xcb_generic_error_t *err = xcb_request_check(
            c, xcb_grab_key_checked(c, 0, m_x->root(), mods, m_code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(err);
        return !err;
    }
    void ungrab()
    {
        xcb_ungrab_key(m_x->get(), m_code, m_x->root(), m_mods);
        // This reply comes only after the server has handled the ungrab sent before it, so the key
        // is free when ungrab returns.
        x11::Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(m_x->get(), xcb_get_input_focus(m_x->get()), nullptr));
    }

private:
    std::shared_ptr<x11::XConnection> m_x;
    xcb_keycode_t m_code = 0;
    std::uint16_t m_mods = 0;
};

struct QuietSaveShell : test::FakeShellPort<SaveShell> {
    QWidget *dialogParent() override { return nullptr; }
};

// Members are built in declaration order and destroyed in reverse. The hunter is declared last, so
// it goes before the form, outputs and settings it is given.
struct DesktopHunter {
    std::shared_ptr<x11::XConnection> x = x11::XConnection::fromApplication();
    X11ScreenGrabber screen{x};
    X11CursorSource cursor{x};
    X11HotKeys keys{x};
    QTemporaryDir dir;
    Settings settings;
    QuietSaveShell shell;
    Platform platform;
    std::unique_ptr<SaveController> saving;
    test::FakePictureOutputs outputs;
    THunterForm form;
    std::unique_ptr<HunterController> hunter;

    DesktopHunter()
    {
        settings.QuickSaving = true;
        settings.SoundOn = false;
        settings.DefaultFormat = 3;
        settings.QuickSavePath = dir.path() + QLatin1Char('/');
        // The platform gets its own grabber on the same connection, for use by the SaveController.
        platform.screen = std::make_unique<X11ScreenGrabber>(x);
        saving = std::make_unique<SaveController>(platform, settings, shell);
        // Save goes through the program's real quick save.
        outputs.onSend = [this](const QString &way) {
            if (way == QLatin1String("saveQuickly"))
                saving->SaveImageQuickly(outputs.last().picture);
        };
        hunter = std::make_unique<HunterController>(screen, cursor, keys, settings, outputs, form);
    }
    void open()
    {
        hunter->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The form is moved clear of the pattern window, which spans 100..700 across, so it does
        // not cover the pixels being hunted; the wait lets the move settle.
        form.move(1050, 60);
        QTest::qWait(300);
    }
    // A real click on a control, through the X server.
    static void click(QWidget *w)
    {
        // The pointer goes to the widget's centre in screen coordinates, and the pause lets the
        // click be handled before the caller checks its effect.
        pointTo(w->mapToGlobal(w->rect().center()));
        ASSERT_TRUE(runTool("xdotool", {"click", "1"}));
        QTest::qWait(150);
    }
    static void pointTo(QPoint p)
    {
        // (xdotool's --sync waits for a motion that never comes when the
        // pointer is there already.)
        if (QCursor::pos() == p)
            return;
        ASSERT_TRUE(runTool("xdotool", {"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}));
    }
    // What the view must show with the pointer at `p` over the pattern.
    QImage expected(const PatternWindow &pattern, QPoint p) const
    {
        const QRect source = hunter->geometry().sourceRect(p);
        const QSize view = form.PaintHunter->pixelSize();
        QImage out(view, QImage::Format_RGB32);
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x) {
                // This is a nearest-neighbour mapping. With a source 50 wide and a view 200 wide,
                // view column 7 reads source column 7 × 50 / 200 = 1, so each source pixel fills
                // four view pixels. Subtracting the pattern window's position turns screen points
                // into pattern coordinates.
                const QPoint at = source.topLeft() +
                                  QPoint(x * source.width() / view.width(), y * source.height() / view.height()) -
                                  pattern.pos();
                out.setPixel(x, y, test::at(pattern.picture, at.x(), at.y()));
            }
        return out;
    }
};

TEST(HunterDesktop, AHuntAt400PercentFinishedByCtrlHAndSaved)
{
    PatternWindow pattern(QRect(100, 100, 600, 500));
    pattern.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pattern));
    DesktopHunter h;
    h.open();
    h.form.ComboBox1->setCurrentIndex(3); // 400%
    // This waits until the pattern really is on screen, so the hunt reads it and not what was
    // there before.
    ASSERT_TRUE(waitFor([&] { return h.screen.grab(QRect(100, 100, 600, 500)) == pattern.picture; }));

    DesktopHunter::click(h.form.ButCapture);
    ASSERT_TRUE(h.hunter->hunting());
    EXPECT_EQ(h.form.windowTitle(), QStringLiteral("Hunter - to finish Ctrl+H"));
    // The spot lies inside the pattern, and the 250 ms wait lets the Hunter follow the pointer
    // before the hunt ends.
    const QPoint spot(377, 311);
    DesktopHunter::pointTo(spot);
    QTest::qWait(250);
    // The key is pressed in the X server, so it arrives as the global finish key rather than
    // through a focused widget.
    ASSERT_TRUE(runTool("xdotool", {"key", "ctrl+h"}));
    ASSERT_TRUE(waitFor([&] { return !h.hunter->hunting(); }));
    const QImage shown = h.hunter->viewBitmap();
    EXPECT_EQ(shown, h.expected(pattern, spot));
    EXPECT_EQ(h.form.windowTitle(), QStringLiteral("Hunter"));

    // Frozen: the pointer moves on, the picture stays.
    DesktopHunter::pointTo(QPoint(150, 480));
    QTest::qWait(200);
    EXPECT_EQ(h.hunter->viewBitmap(), shown);

    // On the screen: the view one to one, the marker inverted over it.
    const QPoint viewAt = test::rootPosition(*h.x, h.form.winId()) + h.form.PaintHunter->mapTo(&h.form, QPoint());
    QImage onScreen = h.screen.grab(QRect(viewAt, shown.size()));
    const QRect marker = h.hunter->geometry().marker();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // The outline is the marker's one-pixel border: pixels inside the rectangle but not
            // inside it shrunk by one on every side.
            const bool outline = marker.contains(x, y) && !marker.adjusted(1, 1, -1, -1).contains(x, y);
            // Border pixels are inverted by XOR with white, and alpha is masked off on both sides
            // because the screen's alpha is not compared.
            const quint32 want = (test::at(shown, x, y) ^ (outline ? 0xFFFFFFu : 0)) & 0xFFFFFFu;
            ASSERT_EQ(test::at(onScreen, x, y) & 0xFFFFFFu, want) << x << "," << y;
        }

    DesktopHunter::click(h.form.ButSave);
    // The quick save runs through outputs.onSend, and exactly one file must appear in the folder.
    const QStringList files = QDir(h.dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files, QStringList{"Screenshot.png"});
    // The loaded file is converted to RGB32 so that its format does not spoil the comparison with
    // the view.
    EXPECT_EQ(QImage(h.dir.filePath(files.first())).convertToFormat(QImage::Format_RGB32), shown);

    // A press on the view, a drag over the pattern and the release there.
    const QPoint onView = h.form.PaintHunter->mapToGlobal(h.form.PaintHunter->rect().center());
    DesktopHunter::pointTo(onView);
    // A press on the view starts a new hunt that ends on release, as the window title says.
    ASSERT_TRUE(runTool("xdotool", {"mousedown", "1"}));
    ASSERT_TRUE(waitFor([&] { return h.hunter->hunting(); }));
    EXPECT_EQ(h.form.windowTitle(), QStringLiteral("Hunter - Up button to finish"));
    const QPoint there(520, 140);
    DesktopHunter::pointTo(there);
    QTest::qWait(250);
    // The button is released over `there`, so the frozen view must show that spot.
    ASSERT_TRUE(runTool("xdotool", {"mouseup", "1"}));
    ASSERT_TRUE(waitFor([&] { return !h.hunter->hunting(); }));
    EXPECT_EQ(h.hunter->viewBitmap(), h.expected(pattern, there));
    h.form.close();
}

TEST(HunterDesktop, AFinishKeyHeldElsewhereIsReportedAndFreedAfterTheWindow)
{
    OtherClient other;
    // Another client holds Ctrl+H before the Hunter opens.
    ASSERT_TRUE(other.grab(0x68 /* h */, XCB_MOD_MASK_CONTROL));
    test::MessageBoxes boxes;
    {
        DesktopHunter h;
        h.open();
        // Opening the Hunter must report the key it could not get, with Yes as the only button.
        ASSERT_TRUE(waitFor([&] { return !boxes.seen.isEmpty(); }));
        EXPECT_EQ(
            boxes.seen.first().text,
            QStringLiteral("Ctrl+H hot key was not registered in system. Try set another one via the Options item."));
        EXPECT_EQ(boxes.seen.first().buttons, QMessageBox::Yes);

        DesktopHunter::click(h.form.ButCapture);
        ASSERT_TRUE(h.hunter->hunting());
        // The key goes to the other client's grab, so the hunt must go on; the second click on
        // ButCapture ends it.
        ASSERT_TRUE(runTool("xdotool", {"key", "ctrl+h"}));
        QTest::qWait(300);
        EXPECT_TRUE(h.hunter->hunting()) << "the other program's key stopped the hunt";
        DesktopHunter::click(h.form.ButCapture);
        EXPECT_FALSE(h.hunter->hunting());
        h.form.close();
    }
    // h has been destroyed by this point; the other client's grab is released for the second part.
    other.ungrab();

    // Held only while the window is open: afterwards the key is free for
    // another program, and reaches the focused window again.
    {
        DesktopHunter h;
        h.open();
        QTest::qWait(200);
        // No new report appears: the key is free now, so the Hunter gets it.
        EXPECT_EQ(boxes.seen.size(), 1);
        // While the Hunter holds Ctrl+H, the other client's grab fails.
        EXPECT_FALSE(other.grab(0x68, XCB_MOD_MASK_CONTROL)) << "the open Hunter does not hold Ctrl+H";
        h.form.close();
    }
    // Once the window has closed and h is destroyed, the grab succeeds again.
    EXPECT_TRUE(other.grab(0x68, XCB_MOD_MASK_CONTROL));
    other.ungrab();

    // A plain focused window counts Ctrl+H presses; exactly one press shows that nobody grabs the
    // key any more.
    QWidget focused;
    int ctrlH = 0;
    struct Counter : QObject {
        int &n;
        explicit Counter(int &c) : n(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress) {
                auto *k = static_cast<QKeyEvent *>(e);
                // The bool adds 1 for a press of H with Control held and 0 otherwise.
                n += k->key() == Qt::Key_H && (k->modifiers() & Qt::ControlModifier);
            }
            // The filter returns false, so the event still reaches the widget.
            return false;
        }
    } counter(ctrlH);
    focused.setFocusPolicy(Qt::StrongFocus);
    focused.installEventFilter(&counter);
    focused.setGeometry(200, 200, 200, 100);
    focused.show();
    focused.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&focused));
    focused.setFocus();
    ASSERT_TRUE(runTool("xdotool", {"key", "ctrl+h"}));
    EXPECT_TRUE(waitFor([&] { return ctrlH == 1; }));
}

} // namespace
