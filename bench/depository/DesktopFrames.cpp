/*
 * Builds synthetic full-screen desktop pictures for the benchmarks. The constructor draws once,
 * from one seeded generator, three wallpapers 200 px larger than the frame and four noisy 800x480
 * photos. frame(i) seeds a fresh generator from the seed and i, cuts a shifted wallpaper, shuffles
 * the four window painters and draws each one unless it is skipped, then adds the top panel, the
 * dock and the pointer. Every painter takes from that one generator in a fixed order, so a change
 * to how many values any of them draws changes every later choice in the frame.
 */
#include "DesktopFrames.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// words() picks from this list by index, so adding or removing entries changes every generated
// line of text.
const char *const kWords[] = {
    "report",  "quarter", "image",   "filter", "buffer",  "screen", "capture", "window",  "value", "result",
    "return",  "const",   "static",  "void",   "include", "vector", "width",   "height",  "pixel", "colour",
    "meeting", "budget",  "revenue", "growth", "the",     "and",    "of",      "to",      "in",    "for",
    "with",    "on",      "server",  "deploy", "branch",  "merge",  "commit",  "release", "test",  "build",
    "Lorem",   "ipsum",   "dolor",   "sit",    "amet",    "elit",   "sed",     "tempor",  "magna", "aliqua",
};

// Joins count uniformly chosen words with single spaces; count 0 gives an empty string, and each
// word uses one value from rng.
QString words(QRandomGenerator &rng, int count)
{
    QString s;
    for (int i = 0; i < count; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += QLatin1String(kWords[rng.bounded(int(std::size(kWords)))]);
    }
    return s;
}

// Soft random clouds: a coarse grid of random values scaled up smoothly.
QImage clouds(QSize size, QRandomGenerator &rng, QColor tint)
{
    // The grid is one fortieth of the size in each direction: a 2120x1280 wallpaper gets 53x32
    // cells.
    QImage coarse(size.width() / 40, size.height() / 40, QImage::Format_RGB32);
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x) {
            // With v in 0..89, each channel gets between 0 and 89/90 of the tint, so a cell never
            // reaches the full tint.
            const int v = int(rng.bounded(90));
            coarse.setPixel(x, y, qRgb(tint.red() * v / 90, tint.green() * v / 90, tint.blue() * v / 90));
        }
    // Smooth scaling blends neighbouring cells into soft blobs instead of blocks.
    return coarse.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Draws a 34 px title bar with three 6 px circles at x 18, 38 and 58, a centred caption, and a
// faint outline. It leaves antialiasing on, no pen brush, and this pen and font set, and the
// caller's later drawing inherits them.
void chrome(QPainter &p, QSize size, QColor title, QColor text, const QString &caption)
{
    p.fillRect(0, 0, size.width(), 34, title);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(0xff, 0x5f, 0x57));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(18, 17), 6, 6);
    p.setBrush(QColor(0xfe, 0xbc, 0x2e));
    p.drawEllipse(QPoint(38, 17), 6, 6);
    p.setBrush(QColor(0x28, 0xc8, 0x40));
    p.drawEllipse(QPoint(58, 17), 6, 6);
    p.setPen(text);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QRect(0, 0, size.width(), 34), Qt::AlignCenter, caption);
    p.setPen(QColor(0, 0, 0, 64));
    p.setBrush(Qt::NoBrush);
    // Width and height minus one keep the outline inside the image.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

} // namespace

// The wallpapers use rng before the photos. With grainyWallpaper the grain takes one value per
// wallpaper pixel, so the photos also come out different.
DesktopFrames::DesktopFrames(QSize size, quint32 seed, bool grainyWallpaper) : m_size(size), m_seed(seed)
{
    QRandomGenerator rng(seed);
    const QColor tints[] = {QColor(0x5b, 0x8f, 0xa8), QColor(0xa8, 0x6b, 0x5b), QColor(0x6b, 0xa8, 0x5b)};
    for (const QColor &tint : tints) {
        // The 200 px margin lets wallpaper(i) cut a frame-sized piece at offsets 0..199 without
        // leaving the image.
        QImage wall(size + QSize(200, 200), QImage::Format_RGB32);
        QPainter p(&wall);
        QLinearGradient g(0, 0, wall.width(), wall.height());
        // darker(400) gives a quarter of the brightness and darker(150) about two thirds, so each
        // wallpaper runs from dark at the top left to lighter at the bottom right.
        g.setColorAt(0, tint.darker(400));
        g.setColorAt(1, tint.darker(150));
        p.fillRect(wall.rect(), g);
        p.setOpacity(0.35);
        p.drawImage(0, 0, clouds(wall.size(), rng, tint));
        p.end();
        // The fine grain of a photographed wallpaper.
        for (int y = 0; grainyWallpaper && y < wall.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(wall.scanLine(y));
            for (int x = 0; x < wall.width(); ++x) {
                // The same n, from -3 to 3, goes onto all three channels of the pixel, clamped to
                // 0..255.
                const int n = int(rng.bounded(7)) - 3;
                auto c = [n](int v) { return std::clamp(v + n, 0, 255); };
                row[x] = qRgb(c(qRed(row[x])), c(qGreen(row[x])), c(qBlue(row[x])));
            }
        }
        m_walls.push_back(wall);
    }
    for (int k = 0; k < 4; ++k) {
        // The tint moves with k: for k = 3 it is (0xcb, 0xc1, 0xa5).
        QImage photo = clouds(QSize(800, 480), rng, QColor(0x8f + 20 * k, 0xc1, 0xff - 30 * k));
        QPainter p(&photo);
        p.setOpacity(0.5);
        QLinearGradient g(0, 0, 0, 480);
        g.setColorAt(0, QColor(0x8f, 0xc1, 0xff));
        g.setColorAt(1, QColor(0xf5, 0xe6, 0xc8));
        p.fillRect(photo.rect(), g);
        p.end();
        // Sensor noise, as a camera leaves it.
        for (int y = 0; y < photo.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                // n is from -12 to 12, much coarser than the wallpaper grain.
                const int n = int(rng.bounded(25)) - 12;
                auto c = [n](int v) { return std::clamp(v + n, 0, 255); };
                row[x] = qRgb(c(qRed(row[x])), c(qGreen(row[x])), c(qBlue(row[x])));
            }
        }
        m_photos.push_back(photo);
    }
}

QImage DesktopFrames::wallpaper(int i) const
{
    // i = 5 uses wall 2, cut at (185, 65). Both offsets stay below 200, inside the margin.
    const QImage &wall = m_walls[std::size_t(i) % m_walls.size()];
    // Shifted a little each time: the same wallpaper never lines up twice.
    return wall.copy((i * 37) % 200, (i * 53) % 200, m_size.width(), m_size.height());
}

// Has a 200 px sidebar and code lines every 19 px from y 60 down to 30 px above the bottom, which
// is 30 lines in a 660 px window. Each line takes a colour, an indent and a word count from rng,
// then its words.
void DesktopFrames::editor(QImage &w, QRandomGenerator &rng) const
{
    QPainter p(&w);
    p.fillRect(w.rect(), QColor(0x1e, 0x1e, 0x1e));
    p.fillRect(1, 34, 199, w.height() - 35, QColor(0x25, 0x25, 0x26));
    chrome(p, w.size(), QColor(0x32, 0x32, 0x33), QColor(0xcc, 0xcc, 0xcc),
           QStringLiteral("filters.cpp - imagetool - Code Editor"));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    const QColor colours[] = {QColor(0xd4, 0xd4, 0xd4), QColor(0xc5, 0x86, 0xc0), QColor(0x6a, 0x99, 0x55),
                              QColor(0x9c, 0xdc, 0xfe), QColor(0x4e, 0xc9, 0xb0)};
    for (int line = 0, y = 60; y < w.height() - 30; ++line, y += 19) {
        p.setPen(QColor(0x85, 0x85, 0x85));
        p.drawText(212, y, QString::number(line + 1).rightJustified(3));
        p.setPen(colours[rng.bounded(5)]);
        // Indent of 0, 4, 8 or 12 characters at 8 px each, so 0 to 96 px.
        const int indent = int(rng.bounded(4)) * 4;
        p.drawText(250 + indent * 8, y, words(rng, 2 + int(rng.bounded(6))) + QStringLiteral("();"));
    }
    p.setPen(QColor(0xcc, 0xcc, 0xcc));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // Twelve file names in the sidebar, 22 px apart, each nudged right by 0, 8 or 16 px.
    for (int k = 0, y = 62; k < 12; ++k, y += 22)
        p.drawText(14 + 8 * int(rng.bounded(3)), y, words(rng, 1) + QStringLiteral(".cpp"));
    p.fillRect(1, w.height() - 23, w.width() - 2, 22, QColor(0x00, 0x7a, 0xcc));
}

void DesktopFrames::browser(QImage &w, QRandomGenerator &rng) const
{
    QPainter p(&w);
    p.fillRect(w.rect(), Qt::white);
    chrome(p, w.size(), QColor(0xde, 0xe1, 0xe6), QColor(0x20, 0x21, 0x24),
           QStringLiteral("Quarterly report - Web Browser"));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(0xf1, 0xf3, 0xf4));
    p.setPen(Qt::NoPen);
    // The address bar, a pill 24 px high with 12 px radii.
    p.drawRoundedRect(90, 42, w.width() - 110, 24, 12, 12);
    p.setPen(QColor(0x1a, 0x73, 0xe8));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 18, QFont::Bold));
    p.drawText(20, 108, words(rng, 3));
    p.setPen(QColor(0x3c, 0x40, 0x43));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QRect(20, 130, w.width() - 40, 200), Qt::TextWordWrap, words(rng, 120));
    // A bar chart of random heights.
    for (int k = 0; k < 6; ++k) {
        // Heights are 20..119 px on a baseline at y 460; bars 0 and 3 are yellow, the others blue.
        const int h = 20 + int(rng.bounded(100));
        p.fillRect(40 + 50 * k, 460 - h, 30, h, k % 3 ? QColor(0x1a, 0x73, 0xe8) : QColor(0xfb, 0xbc, 0x04));
    }
}

void DesktopFrames::terminal(QImage &w, QRandomGenerator &rng) const
{
    QPainter p(&w);
    p.fillRect(w.rect(), QColor(0x30, 0x0a, 0x24));
    chrome(p, w.size(), QColor(0x3c, 0x3c, 0x3c), QColor(0xe0, 0xe0, 0xe0),
           QStringLiteral("user@workstation: ~/projects/imagetool"));
    p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    for (int y = 58; y < w.height() - 10; y += 20) {
        // About one line in three starts with a prompt.
        const bool prompt = rng.bounded(3) == 0;
        p.setPen(prompt ? QColor(0x8a, 0xe2, 0x34) : QColor(0xee, 0xee, 0xec));
        p.drawText(10, y,
                   (prompt ? QStringLiteral("user@workstation:~$ ") : QString()) + words(rng, 3 + int(rng.bounded(8))));
    }
}

void DesktopFrames::viewer(QImage &w, QRandomGenerator &rng) const
{
    QPainter p(&w);
    p.fillRect(w.rect(), QColor(0x2b, 0x2b, 0x2b));
    chrome(p, w.size(), QColor(0xec, 0xec, 0xec), QColor(0x33, 0x33, 0x33),
           QStringLiteral("IMG_%1.jpg - Image Viewer").arg(rng.bounded(9000) + 1000));
    // The 800x480 photo at (10, 44) ends at y 524, above the 30 px bar at the bottom of the
    // 820x560 window.
    const QImage &photo = m_photos[rng.bounded(int(m_photos.size()))];
    p.drawImage(10, 44, photo);
    p.fillRect(1, w.height() - 31, w.width() - 2, 30, QColor(0x3a, 0x3a, 0x3a));
}

QImage DesktopFrames::frame(int i)
{
    // The multiply wraps in unsigned arithmetic. The same seed and i always give the same picture,
    // and neighbouring i give unrelated streams.
    QRandomGenerator rng(m_seed * 7919u + quint32(i));
    QImage screen = wallpaper(i);
    struct Win {
        QSize size;
        void (DesktopFrames::*draw)(QImage &, QRandomGenerator &) const;
    };
    // After the shuffle, later entries are drawn later and so lie on top of earlier ones.
    std::vector<Win> wins = {{{1000, 660}, &DesktopFrames::editor},
                             {{760, 520}, &DesktopFrames::browser},
                             {{820, 560}, &DesktopFrames::viewer},
                             {{900, 380}, &DesktopFrames::terminal}};
    // A random stacking order and a random subset.
    for (std::size_t k = wins.size(); k > 1; --k)
        std::swap(wins[k - 1], wins[std::size_t(rng.bounded(int(k)))]);
    QPainter p(&screen);
    for (const Win &win : wins) {
        // Each window is skipped with one chance in five, so any number of them, from none to all
        // four, can appear.
        if (rng.bounded(5) == 0)
            continue;
        QImage w(win.size, QImage::Format_RGB32);
        (this->*win.draw)(w, rng);
        // max(1, ...) keeps the bound positive when a window is wider than the screen; otherwise
        // the window fits horizontally.
        const int x = int(rng.bounded(std::max(1, m_size.width() - win.size.width())));
        // For 1080 px and the 660 px editor, y is from 30 to 349, so the window ends by 1009,
        // above the dock at 1010 and below the 30 px panel.
        const int y = 30 + int(rng.bounded(std::max(1, m_size.height() - 100 - win.size.height())));
        // A soft shadow under the window.
        for (int s = 8; s > 0; s -= 2)
            p.fillRect(x + s, y + s + 4, win.size.width(), win.size.height(), QColor(0, 0, 0, 18));
        // Drawn after the shadow passes so that the window covers them.
        p.drawImage(x, y, w);
    }
    // Painted after the windows, so the panel covers any window that reaches the top.
    p.fillRect(0, 0, m_size.width(), 30, QColor(0x1c, 0x1c, 0x1c));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
    // Time from i: i = 75 gives 10:15, with the minutes padded to two digits.
    p.drawText(QRect(0, 0, m_size.width(), 30), Qt::AlignCenter,
               QStringLiteral("Thu 3 Oct  %1:%2").arg(9 + i / 60).arg(i % 60, 2, 10, QLatin1Char('0')));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20, 0xd0));
    // The dock is the middle third. Its ten 48 px icons at a 60 px pitch end 608 px in, within 640
    // at width 1920.
    p.drawRoundedRect(m_size.width() / 3, m_size.height() - 70, m_size.width() / 3, 64, 14, 14);
    for (int k = 0; k < 10; ++k) {
        // Hues 0 to 324 in steps of 36.
        p.setBrush(QColor::fromHsv(k * 36, 180, 220));
        p.drawRoundedRect(m_size.width() / 3 + 20 + k * 60, m_size.height() - 62, 48, 48, 10, 10);
    }
    // The pointer, somewhere.
    QPainterPath arrow;
    // The range keeps the 12x18 px arrow inside the picture.
    const QPointF at(rng.bounded(m_size.width() - 20), rng.bounded(m_size.height() - 30));
    arrow.moveTo(at);
    arrow.lineTo(at + QPointF(0, 18));
    arrow.lineTo(at + QPointF(5, 14));
    arrow.lineTo(at + QPointF(12, 13));
    arrow.closeSubpath();
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    return screen;
}
