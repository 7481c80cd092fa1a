#include "DesktopTestUtil.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/XConnection.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orvex;
using orvex::test::rootPosition;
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

class ScreenGrabberTest : public ::testing::Test {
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
        X11ScreenGrabber screen(x);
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

TEST_F(ScreenGrabberTest, GrabShowsTheScreenExactlyThroughSharedMemoryAndPlainCopies)
{
    for (auto method : {X11ScreenGrabber::Method::Auto, X11ScreenGrabber::Method::GetImage}) {
        X11ScreenGrabber screen(x, method);
        const QImage shot = screen.grab(where);
        EXPECT_EQ(shot.format(), QImage::Format_RGB32);
        EXPECT_TRUE(sameColours(shot, *pattern));
        EXPECT_EQ(screen.lastGrabUsedSharedMemory(), method == X11ScreenGrabber::Method::Auto);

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
TEST_F(ScreenGrabberTest, LargeCopiesKeepTheirOwnBuffers)
{
    for (auto method : {X11ScreenGrabber::Method::Auto, X11ScreenGrabber::Method::GetImage}) {
        QImage first, second;
        {
            X11ScreenGrabber screen(x, method);
            const QRect all(QPoint(0, 0), screen.screenSize());
            first = screen.grab(all);
            ASSERT_EQ(first.size(), all.size());
            EXPECT_EQ(screen.lastGrabUsedSharedMemory(), method == X11ScreenGrabber::Method::Auto);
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

TEST_F(ScreenGrabberTest, PartsOutsideTheScreenAreBlack)
{
    X11ScreenGrabber screen(x);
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
    for (auto method : {X11ScreenGrabber::Method::Auto, X11ScreenGrabber::Method::GetImage}) {
        X11ScreenGrabber s(x, method);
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

} // namespace
