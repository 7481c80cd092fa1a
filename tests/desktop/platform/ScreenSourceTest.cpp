#include "DesktopTestUtil.h"
#include "platform/x11/X11ScreenSource.h"
#include "platform/x11/XConnection.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvex;
using orvex::test::runTool;
using orvex::test::waitFor;

namespace {

// Every pixel different from its neighbours, so that an offset by one or a
// swapped channel shows.
QImage makePattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(x & 0xff, (y * 2 + x / 256) & 0xff, (x * 7 + y * 13) & 0xff);
    }
    return img;
}

class PatternWindow : public QWidget {
public:
    explicit PatternWindow(QImage pattern) : m_pattern(std::move(pattern))
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setFixedSize(m_pattern.size());
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_pattern); }

private:
    QImage m_pattern;
};

// Where the window's contents really are on the root window.
QPoint rootPosition(x11::XConnection &x, WId w)
{
    xcb_connection_t *c = x.get();
    x11::Reply<xcb_translate_coordinates_reply_t> t(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xcb_window_t(w), x.root(), 0, 0), nullptr));
    return t ? QPoint(t->dst_x, t->dst_y) : QPoint(-1, -1);
}

// Equal in the three colour bytes (the fourth is the server's padding).
bool sameColours(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if ((pa[x] ^ pb[x]) & 0xffffff)
                return false;
    }
    return true;
}

class ScreenSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        x = x11::XConnection::fromApplication();
        ASSERT_TRUE(x);
        pattern = new QImage(makePattern(300, 140));
        window = new PatternWindow(*pattern);
        window->move(200, 150);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The window manager may still move it and Qt may not have painted.
        X11ScreenSource screen(x);
        ASSERT_TRUE(waitFor([&] {
            where = QRect(rootPosition(*x, window->winId()), pattern->size());
            return sameColours(screen.grab(where), *pattern);
        }));
    }
    static void TearDownTestSuite()
    {
        delete window;
        delete pattern;
        x.reset();
    }

    static inline std::shared_ptr<x11::XConnection> x;
    static inline QImage *pattern = nullptr;
    static inline PatternWindow *window = nullptr;
    static inline QRect where;
};

TEST_F(ScreenSourceTest, GrabShowsTheScreenExactlyThroughSharedMemoryAndPlainCopies)
{
    for (auto method : {X11ScreenSource::Method::Auto, X11ScreenSource::Method::GetImage}) {
        X11ScreenSource screen(x, method);
        const QImage shot = screen.grab(where);
        EXPECT_EQ(shot.format(), QImage::Format_RGB32);
        EXPECT_TRUE(sameColours(shot, *pattern));
        EXPECT_EQ(screen.lastGrabUsedSharedMemory(), method == X11ScreenSource::Method::Auto);

        // Into an image of the right size: same buffer, same pixels; twice,
        // so that the kept segment is used again.
        QImage target(where.size(), QImage::Format_RGB32);
        const uchar *buffer = target.constBits();
        for (int i = 0; i < 2; ++i) {
            target.fill(Qt::white);
            ASSERT_TRUE(screen.grabInto(where, target));
            EXPECT_EQ(target.constBits(), buffer);
            EXPECT_TRUE(sameColours(target, *pattern));
        }
        // A part of the window inside a larger target row: copied row by row.
        const QRect inner = where.adjusted(17, 9, -31, -5);
        EXPECT_TRUE(sameColours(screen.grab(inner), pattern->copy(inner.translated(-where.topLeft()))));

        // A target of another size or format is replaced.
        QImage wrong(10, 10, QImage::Format_ARGB32);
        ASSERT_TRUE(screen.grabInto(where, wrong));
        EXPECT_EQ(wrong.size(), where.size());
        EXPECT_EQ(wrong.format(), QImage::Format_RGB32);
        EXPECT_TRUE(sameColours(wrong, *pattern));
    }
}

// Large copies keep the memory the server wrote into: each image has its own
// buffer for as long as it lives, also beyond the source.
TEST_F(ScreenSourceTest, LargeCopiesKeepTheirOwnBuffers)
{
    for (auto method : {X11ScreenSource::Method::Auto, X11ScreenSource::Method::GetImage}) {
        QImage first, second;
        {
            X11ScreenSource screen(x, method);
            const QRect all(QPoint(0, 0), screen.screenSize());
            first = screen.grab(all);
            ASSERT_EQ(first.size(), all.size());
            EXPECT_EQ(screen.lastGrabUsedSharedMemory(), method == X11ScreenSource::Method::Auto);
            first.fill(Qt::red); // writable, and must not show in the next copy
            second = screen.grab(all);
            ASSERT_EQ(second.size(), all.size());
            EXPECT_NE(first.constBits(), second.constBits());
            EXPECT_TRUE(sameColours(second.copy(where), *pattern));

            // Given back and used again: still exact.
            first = QImage();
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(sameColours(screen.grab(all).copy(where), *pattern));
        }
        // The source is gone; the image is not.
        EXPECT_TRUE(sameColours(second.copy(where), *pattern));
        second.fill(Qt::blue);
        EXPECT_EQ(second.pixel(5, 5), QColor(Qt::blue).rgb());
    }
}

// A program waiting in the tray keeps no copy of the screen: the memory
// shared with the server stays for the next copy only while copies follow
// each other, and goes once they have paused; a copy after that still works.
TEST_F(ScreenSourceTest, SharedMemoryGoesOnceCopiesHavePaused)
{
    X11ScreenSource screen(x);
    const QRect all(QPoint(0, 0), screen.screenSize());
    QImage held = screen.grab(all);
    ASSERT_EQ(held.size(), all.size());
    if (!screen.lastGrabUsedSharedMemory())
        GTEST_SKIP() << "the X server shares no memory here";
    QImage part(10, 10, QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i) { // copies of a hunt, while the capture is held
        ASSERT_TRUE(screen.grabInto(QRect(where.topLeft(), QSize(10, 10)), part));
        QTest::qWait(X11ScreenSource::kShmIdleMs / 4);
    }
    EXPECT_GT(screen.keptSharedBytes(), 0u);
    held = QImage();
    EXPECT_GT(screen.keptSharedBytes(), 0u); // right after the capture: kept
    EXPECT_TRUE(waitFor([&] { return screen.keptSharedBytes() == 0; }, X11ScreenSource::kShmIdleMs * 3));
    EXPECT_TRUE(sameColours(screen.grab(all).copy(where), *pattern));
}

TEST_F(ScreenSourceTest, PartsOutsideTheScreenAreBlack)
{
    X11ScreenSource screen(x);
    const QSize size = screen.screenSize();
    ASSERT_EQ(size, QGuiApplication::primaryScreen()->geometry().size());
    // Corners away from the taskbar's clock, which may change between grabs.
    const QRect cases[] = {
        QRect(-10, -20, 50, 60),                   // top left
        QRect(size.width() - 10, -5, 30, 20),      // top right
        QRect(-5, size.height() - 8, 20, 20),      // bottom left
        QRect(-3, where.y(), size.width() + 6, 4), // wider than the screen, through the pattern
        QRect(size.width() + 5, 10, 10, 10),       // wholly outside
    };
    for (auto method : {X11ScreenSource::Method::Auto, X11ScreenSource::Method::GetImage}) {
        X11ScreenSource s(x, method);
        const QImage full = s.grab(QRect(QPoint(0, 0), size));
        ASSERT_EQ(full.size(), size);
        for (const QRect &r : cases) {
            SCOPED_TRACE(testing::Message() << r.x() << "," << r.y() << " " << r.width() << "x" << r.height());
            const QImage shot = s.grab(r);
            ASSERT_EQ(shot.size(), r.size());
            // QImage::copy fills what lies outside the source with zeros.
            EXPECT_TRUE(sameColours(shot, full.copy(r)));
            if (!full.rect().intersects(r)) {
                const QByteArray bytes(reinterpret_cast<const char *>(shot.constBits()), shot.sizeInBytes());
                EXPECT_EQ(bytes.count('\0'), bytes.size()); // fourth byte too
            }
        }
    }
    EXPECT_TRUE(screen.grab(QRect()).isNull());
}

TEST_F(ScreenSourceTest, WorkAreaLeavesOutTheTaskbar)
{
    X11ScreenSource screen(x);
    const QSize size = screen.screenSize();
    EXPECT_EQ(screen.bitsPerPixel(), 32);

    const std::optional<NativeWindow> bar = screen.taskbarWindow();
    ASSERT_TRUE(bar);
    const std::optional<QRect> barRect = screen.windowRect(*bar);
    ASSERT_TRUE(barRect);
    // icewm's taskbar: the full width along the bottom edge.
    EXPECT_EQ(barRect->width(), size.width());
    EXPECT_EQ(barRect->bottom(), size.height() - 1);
    EXPECT_GT(barRect->height(), 0);
    EXPECT_EQ(screen.workArea(), QRect(0, 0, size.width(), size.height() - barRect->height()));

    const QVector<WindowInfo> tree = screen.windowTree(*bar);
    EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const WindowInfo &w) { return w.className == "TaskBar"; }));
}

// A window of ours with native children: the order a user picking controls
// relies on (the last listed window containing a point is the one on top),
// hidden windows left out, bounds cut to what the parent shows.
TEST_F(ScreenSourceTest, WindowTreeListsVisibleWindowsParentsFirstBottomToTop)
{
    QWidget top;
    top.setWindowTitle("orvex tree");
    top.setGeometry(420, 380, 320, 220);
    auto native = [&](QWidget *parent, QRect r) {
        auto *w = new QWidget(parent);
        w->setAttribute(Qt::WA_NativeWindow);
        w->setAutoFillBackground(true);
        w->setGeometry(r);
        return w;
    };
    QWidget *a = native(&top, QRect(10, 10, 150, 100));
    QWidget *a1 = native(a, QRect(140, 5, 40, 40)); // sticks out of a on the right
    QWidget *b = native(&top, QRect(100, 50, 150, 100));
    QWidget *hidden = native(&top, QRect(0, 0, 30, 30));
    hidden->hide();
    top.show();
    b->raise();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));

    X11ScreenSource screen(x);
    std::optional<NativeWindow> frame;
    ASSERT_TRUE(waitFor([&] {
        frame = screen.activeWindow();
        if (!frame)
            return false;
        const QVector<WindowInfo> t = screen.windowTree(*frame);
        return std::any_of(t.begin(), t.end(), [&](const WindowInfo &w) { return w.id == top.winId(); });
    }));

    const QVector<WindowInfo> tree = screen.windowTree(*frame);
    ASSERT_FALSE(tree.isEmpty());
    EXPECT_EQ(tree.first().id, *frame);
    EXPECT_EQ(tree.first().bounds, screen.windowRect(*frame));

    QVector<NativeWindow> ours;
    QMap<WId, QRect> bounds;
    for (const WindowInfo &w : tree) {
        EXPECT_TRUE(tree.first().bounds.contains(w.bounds));
        if (w.id == top.winId() || w.id == a->winId() || w.id == a1->winId() || w.id == b->winId() ||
            w.id == hidden->winId()) {
            ours << w.id;
            bounds[w.id] = w.bounds;
        }
    }
    EXPECT_EQ(ours, (QVector<NativeWindow>{NativeWindow(top.winId()), NativeWindow(a->winId()),
                                           NativeWindow(a1->winId()), NativeWindow(b->winId())}));

    const QPoint origin = rootPosition(*x, top.winId());
    EXPECT_EQ(bounds[top.winId()], QRect(origin, top.size()));
    EXPECT_EQ(bounds[a->winId()], QRect(origin + QPoint(10, 10), QSize(150, 100)));
    EXPECT_EQ(bounds[a1->winId()], QRect(origin + QPoint(150, 15), QSize(10, 40)));
    EXPECT_EQ(bounds[b->winId()], QRect(origin + QPoint(100, 50), QSize(150, 100)));
}

// Another program's window: the active window is its frame (decorations
// included), and the class names come from WM_CLASS.
TEST_F(ScreenSourceTest, ActiveWindowIsTheFrameOfAnotherProgram)
{
    QProcess term;
    term.start("xterm", {"-class", "OrvexTestTerm", "-geometry", "40x8+600+120"});
    ASSERT_TRUE(term.waitForStarted());
    runTool("xdotool", {"search", "--sync", "--class", "OrvexTestTerm", "windowactivate", "--sync"});

    X11ScreenSource screen(x);
    std::optional<NativeWindow> frame;
    QVector<WindowInfo> tree;
    const auto client = [&] {
        return std::find_if(tree.begin(), tree.end(),
                            [](const WindowInfo &w) { return w.className == "OrvexTestTerm"; });
    };
    EXPECT_TRUE(waitFor([&] {
        frame = screen.activeWindow();
        tree = frame ? screen.windowTree(*frame) : QVector<WindowInfo>();
        return client() != tree.end();
    }));
    const std::optional<QRect> frameRect = frame ? screen.windowRect(*frame) : std::nullopt;
    term.terminate();
    term.waitForFinished();
    ASSERT_TRUE(frameRect);
    ASSERT_NE(client(), tree.end());

    EXPECT_EQ(tree.first().bounds, *frameRect);
    const WindowInfo &term0 = *client();
    EXPECT_NE(client(), tree.begin());
    EXPECT_TRUE(frameRect->contains(term0.bounds));
    EXPECT_NE(*frameRect, term0.bounds); // the frame adds a title bar
    // xterm's text area is a child of its client window, listed after it.
    EXPECT_TRUE(std::any_of(client() + 1, tree.end(), [&](const WindowInfo &w) {
        return w.className.isEmpty() && term0.bounds.contains(w.bounds);
    }));
}

} // namespace
