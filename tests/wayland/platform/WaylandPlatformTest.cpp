// The Wayland back end against a real compositor: run by with-sway.sh in a
// private headless sway session (also at output scale 2).

#include "PatternImage.h"

#include "platform/linux/PortalScreenshot.h"
#include "platform/wayland/Screencopy.h"
#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/SwayWindowTree.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/WaylandPlatform.h"

#include <QDBusConnection>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace orvex;
using namespace orvex::wayland;

namespace {

// Every device pixel shows the pattern colour of its own position.
class PatternWindow : public QWidget {
public:
    // Without a frame the window's whole surface is the pattern, so in full screen every output
    // pixel can be checked against it.
    PatternWindow() { setWindowFlag(Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal dpr = devicePixelRatioF();
        // The image is made in device pixels and tagged with the ratio, so drawImage lays one
        // image pixel on one device pixel; a 960 x 540 widget at ratio 2 gets a 1920 x 1080
        // pattern.
        QImage img = test::pattern(int(width() * dpr), int(height() * dpr));
        img.setDevicePixelRatio(dpr);
        QPainter(this).drawImage(0, 0, img);
    }
};

// Shows the widget and waits until the compositor shows what it drew.
void showAndSettle(QWidget &w, bool fullScreen)
{
    if (fullScreen)
        w.showFullScreen();
    else
        w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The wait's result is discarded; a size that never matches shows up in the later comparisons.
    if (fullScreen)
        (void)QTest::qWaitFor([&] { return w.size() == w.screen()->size(); }, 5000);
    w.update();
    // A fixed pause lets the repaint asked for by update() reach the compositor before anything is
    // copied.
    QTest::qWait(400);
}

int differingPixels(const QImage &a, const QImage &b)
{
    // -1 for differing sizes can never equal the 0 the tests expect, so a size mismatch fails too.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (test::at(a, x, y) & 0xFFFFFFu) != (test::at(b, x, y) & 0xFFFFFFu);
    return n;
}

struct Compositor : ::testing::Test {
    // Each test connects anew; SetUp fails the test when no connection is made.
    std::shared_ptr<WaylandDisplay> display = WaylandDisplay::connect();
    void SetUp() override { ASSERT_TRUE(display) << "no compositor at WAYLAND_DISPLAY"; }
};

} // namespace

TEST_F(Compositor, ScreencopyGivesExactlyWhatAClientShowsInWholeAndInParts)
{
    PatternWindow w;
    showAndSettle(w, true);
    Screencopy copy(display);
    ASSERT_TRUE(copy.available());
    const OutputLayout layout = copy.layout();
    ASSERT_EQ(layout.count(), 1);
    const qreal dpr = w.devicePixelRatioF();
    // The layout's scale must equal the widget's device pixel ratio, 2 in the scaled session.
    EXPECT_DOUBLE_EQ(layout.scale(), dpr);
    const QSize size = layout.size();
    // The layout is in device pixels: the logical screen size times the ratio.
    EXPECT_EQ(size, w.screen()->size() * dpr);
    const QImage expected = test::pattern(size.width(), size.height());

    QImage whole;
    ASSERT_TRUE(copy.copy(QRect(QPoint(0, 0), size), whole));
    EXPECT_EQ(differingPixels(whole, expected), 0);

    // Odd places and sizes: at scale 2 they start inside a logical unit.
    for (const QRect r : {QRect(3, 5, 301, 203), QRect(0, 0, 1, 1), QRect(size.width() - 7, size.height() - 3, 7, 3)}) {
        QImage part;
        // Each part is compared to the same rectangle cut from the full pattern, so any offset or
        // rounding in a part copy shows.
        ASSERT_TRUE(copy.copy(r, part)) << r.x() << "," << r.y();
        EXPECT_EQ(differingPixels(part, expected.copy(r)), 0) << r.x() << "," << r.y();
    }

    // Past the desktop's edge: black with a zero fourth byte.
    QImage edge;
    ASSERT_TRUE(copy.copy(QRect(size.width() - 10, 0, 20, 4), edge));
    EXPECT_EQ(differingPixels(edge.copy(0, 0, 10, 4), expected.copy(size.width() - 10, 0, 10, 4)), 0);
    // Five columns past the edge, the whole 32-bit value, fourth byte included, must be zero.
    EXPECT_EQ(test::at(edge, 15, 2), 0u);
}

TEST_F(Compositor, RepeatedPartCopiesReuseTheirBuffersAndTheTarget)
{
    PatternWindow w;
    showAndSettle(w, true);
    Screencopy copy(display);
    const QRect r(401, 203, 200, 150);
    // The target is made beforehand at the part's size; the loop checks, 30 times in a row, that
    // copy fills this memory instead of putting a new image in its place.
    QImage target(r.size(), QImage::Format_RGB32);
    const uchar *bits = target.constBits();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(copy.copy(r, target));
    EXPECT_EQ(target.constBits(), bits) << "the target's memory was replaced";
    EXPECT_EQ(copy.keptBuffers(), 1);
    const OutputLayout layout = copy.layout();
    EXPECT_EQ(differingPixels(target, test::pattern(layout.size().width(), layout.size().height()).copy(r)), 0);
}

TEST_F(Compositor, ThePortalGivesTheSamePicture)
{
    PatternWindow w;
    showAndSettle(w, true);
    Screencopy copy(display);
    QImage direct;
    ASSERT_TRUE(copy.copy(QRect(QPoint(0, 0), copy.layout().size()), direct));

    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(PortalScreenshot::offered(bus)) << "no Screenshot portal on the session bus";
    PortalScreenshot portal(bus);
    QImage viaPortal;
    QString error;
    bool done = false;
    // The callback gets the picture and a reason text; done lets the wait below end.
    portal.request([&](QImage img, const QString &why) {
        viaPortal = std::move(img);
        error = why;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 20000);
    ASSERT_TRUE(done) << "the portal did not answer";
    ASSERT_FALSE(viaPortal.isNull()) << error.toStdString();
    EXPECT_EQ(differingPixels(viaPortal, direct), 0);
}

TEST_F(Compositor, SwaysTreeGivesTheFocusedWindowWithFrameAndContent)
{
    const SwayIpc ipc(SwayIpc::socketFromEnvironment());
    Screencopy copy(display);
    // The tree turns sway's logical rectangles into pixels through the current layout; copy is
    // captured by reference, so it must outlive tree.
    SwayWindowTree tree(ipc, [&](const QRect &r) { return copy.layout().toPixels(r); });
    ASSERT_TRUE(tree.answers());

    QWidget w;
    w.setWindowTitle(QStringLiteral("focused window"));
    w.resize(300, 200);
    showAndSettle(w, false);
    // The pause gives sway time to move focus to the new window before the tree is read.
    w.activateWindow();
    QTest::qWait(200);

    const std::optional<NativeWindow> active = tree.activeWindow();
    ASSERT_TRUE(active);
    const QVector<WindowInfo> info = tree.windowTree(*active);
    // Two entries: the frame at index 0 and the program's content at index 1, as the checks below
    // show.
    ASSERT_EQ(info.size(), 2);
    const qreal dpr = w.devicePixelRatioF();
    // The content is what the program draws, at its own size in pixels.
    EXPECT_EQ(info[1].bounds.size(), w.size() * dpr);
    EXPECT_TRUE(info[0].bounds.contains(info[1].bounds));
    EXPECT_GT(info[0].bounds.height(), info[1].bounds.height()) << "the title bar belongs to the frame";
    EXPECT_EQ(tree.windowRect(*active), info[0].bounds);
    EXPECT_FALSE(info[0].className.isEmpty());
    EXPECT_FALSE(tree.taskbarWindow());
    const QVector<QRect> spaces = swayWorkspaces(ipc);
    ASSERT_EQ(spaces.size(), 1);
    // Workspaces are in logical units, so the output height is divided by the ratio; the bar's
    // strip makes the work area lower.
    EXPECT_LT(spaces[0].height(), copy.layout().size().height() / dpr) << "the bar is outside the work area";
}

TEST_F(Compositor, ATurnedOrMirroredOutputIsCopiedAsItIsShown)
{
    const SwayIpc ipc(SwayIpc::socketFromEnvironment());
    for (const char *transform : {"90", "270", "flipped", "flipped-90", "flipped-270", "180"}) {
        // Each round sets a transform over sway's IPC, then makes a new window and a new
        // Screencopy so the layout is read after the change.
        ASSERT_TRUE(ipc.request(SwayIpc::RunCommand, QByteArray("output HEADLESS-1 transform ") + transform));
        PatternWindow w;
        showAndSettle(w, true);
        Screencopy copy(display);
        const OutputLayout layout = copy.layout();
        const QSize size = layout.size();
        // A turn by 90 or 270 swaps width and height; the copy must match the screen as the window
        // sees it.
        EXPECT_EQ(size, w.screen()->size() * w.devicePixelRatioF()) << transform;
        QImage whole;
        ASSERT_TRUE(copy.copy(QRect(QPoint(0, 0), size), whole)) << transform;
        EXPECT_EQ(differingPixels(whole, test::pattern(size.width(), size.height())), 0) << transform;
        QImage part;
        ASSERT_TRUE(copy.copy(QRect(7, 11, 60, 40), part));
        EXPECT_EQ(differingPixels(part, test::pattern(size.width(), size.height()).copy(7, 11, 60, 40)), 0)
            << transform;
    }
    ASSERT_TRUE(ipc.request(SwayIpc::RunCommand, "output HEADLESS-1 transform normal"));
}

// sway 1.7 cannot take a headless output away again: this one comes last.
TEST_F(Compositor, SeveralOutputsFormOnePicture)
{
    const SwayIpc ipc(SwayIpc::socketFromEnvironment());
    PatternWindow w;
    showAndSettle(w, true);
    // create_output adds a second headless output, set up on the next line as 320 x 240 at logical
    // x 4000 with an orange background.
    ASSERT_TRUE(ipc.request(SwayIpc::RunCommand, "create_output"));
    ASSERT_TRUE(ipc.request(SwayIpc::RunCommand,
                            "output HEADLESS-2 resolution 320x240 position 4000 0 scale 1 bg #ff8000 solid_color"));
    Screencopy copy(display);
    (void)QTest::qWaitFor([&] { return copy.layout().count() == 2; }, 5000);
    QTest::qWait(600);
    const OutputLayout layout = copy.layout();
    ASSERT_EQ(layout.count(), 2);
    const qreal dpr = w.devicePixelRatioF();
    // The second output lies right of the first at its logical place.
    const QRect second(int(4000 * layout.scale()), 0, int(320 * layout.scale()), int(240 * layout.scale()));
    // The width ends at the second output's right edge, 8640 at scale 2 or 4320 at scale 1; the
    // height is that of the first, taller output.
    EXPECT_EQ(layout.size(), QSize(second.right() + 1, int(w.screen()->size().height() * dpr)));

    QImage all;
    ASSERT_TRUE(copy.copy(QRect(QPoint(0, 0), layout.size()), all));
    const QSize first = w.screen()->size() * dpr;
    EXPECT_EQ(differingPixels(all.copy(QRect(QPoint(0, 0), first)), test::pattern(first.width(), first.height())), 0);
    EXPECT_EQ(test::at(all, second.x() + 10, 10) & 0xFFFFFFu, 0xFF8000u) << "the second output's picture";
    EXPECT_EQ(test::at(all, second.x() + 10, second.bottom() + 5), 0u) << "below the smaller output: black";
    EXPECT_EQ(test::at(all, first.width() + 10, 10), 0u) << "between the outputs: black";
}

TEST(WaylandPlatform, CapabilitiesFollowWhatTheDesktopOffers)
{
    {
        // sway: screencopy, its IPC, the session bus.
        const Platform p = makeWaylandPlatform();
        const PlatformCapabilities &c = p.capabilities;
        EXPECT_TRUE(c.listsWindows);
        EXPECT_TRUE(c.readsScreenLive);
        EXPECT_FALSE(c.grabsKeysGlobally);
        EXPECT_FALSE(c.knowsPointer);
        EXPECT_FALSE(c.placesWindows);
        EXPECT_TRUE(c.trayMenuOnClick);
        EXPECT_TRUE(c.secondStartHandsOver);
        ASSERT_TRUE(p.instance);
        EXPECT_FALSE(p.hotKeys->registerKey(1001, VkSnapshot, 0)) << "no global grabs on Wayland";
        EXPECT_EQ(p.hotKeys->letterOfKey(39), 'S') << "the US place of a key";
        EXPECT_FALSE(p.screen->screenSize().isEmpty());
    }
    {
        // A desktop whose windows we cannot list and that copies only
        // through its portal (as GNOME and KDE): the same compositor
        // without its IPC, the portal forced.
        const QByteArray sock = qgetenv("SWAYSOCK");
        qunsetenv("SWAYSOCK");
        qputenv("ORVEX_WAYLAND_CAPTURE", "portal");
        const Platform p = makeWaylandPlatform();
        // Both are put back right after construction, before any check, so a failing expectation
        // cannot leave them changed.
        qputenv("SWAYSOCK", sock);
        qunsetenv("ORVEX_WAYLAND_CAPTURE");
        EXPECT_FALSE(p.capabilities.listsWindows);
        EXPECT_FALSE(p.capabilities.readsScreenLive);
        EXPECT_FALSE(p.windows->activeWindow());
        // Its copies still come, from the portal, at the desktop's size.
        const QSize size = p.screen->screenSize();
        const QImage shot = p.screen->grab(QRect(QPoint(0, 0), size));
        EXPECT_EQ(shot.size(), size);
    }
}
