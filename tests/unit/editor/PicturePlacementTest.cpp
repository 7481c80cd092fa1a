/*
 * Tests PicturePlacement, which holds a picture from a file or the clipboard, shows it under the
 * chosen flip, places it at a point and commits it into a capture image. A picture is armed,
 * placed, then committed by commit() or by Enter through viewKey. It is dropped by Esc, or by
 * Delete in the flip box. Commit writes the shown picture into the capture and fills under with
 * the area it covered, for a later blend. An icon mirrored on an axis lands one pixel further
 * along that axis.
 */
#include "editor/PicturePlacement.h"
#include "output/JpegCodec.h"

#include "IconTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace orvex;
using namespace orvex::testicons;

namespace {

QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Each pixel different, so any mirror or shift shows.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 + x * 50, 40 + y * 50, 7));
    return img;
}

// Builds a successful load result without touching a file, so a placement test can start from any
// QImage.
PictureLoad loaded(const QImage &picture, PictureFormat format = PictureFormat::Bmp)
{
    PictureLoad load;
    load.outcome = PictureLoad::Outcome::Loaded;
    load.format = format;
    load.picture = picture;
    return load;
}

quint32 rgb(const QImage &img, int x, int y)
{
    // Drops the alpha byte so comparisons see colour only.
    return img.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(PicturePlacement, FlipDestinations)
{
    // A mirrored axis starts at its last pixel, 5 - 1 = 4 across or 3 - 1 = 2 down, with -1 as
    // that axis's extent. An unmirrored axis starts at 0 with its full size.
    EXPECT_EQ(flipDestination(PictureFlip::Normal, 5, 3), QRect(0, 0, 5, 3));
    EXPECT_EQ(flipDestination(PictureFlip::Horizontal, 5, 3), QRect(4, 0, -1, 3));
    EXPECT_EQ(flipDestination(PictureFlip::Vertical, 5, 3), QRect(0, 2, 5, -1));
    EXPECT_EQ(flipDestination(PictureFlip::HorizVert, 5, 3), QRect(4, 2, -1, -1));
}

TEST(PicturePlacement, EachFlipMirrorsAndNormalRestores)
{
    const QImage src = pattern(3, 2);
    PicturePlacement p;
    ASSERT_TRUE(p.armFromFile(loaded(src)));
    struct Case {
        PictureFlip flip;
        bool h, v;
    } cases[] = {{PictureFlip::Horizontal, true, false},
                 {PictureFlip::Vertical, false, true},
                 {PictureFlip::HorizVert, true, true},
                 {PictureFlip::Normal, false, false}};
    for (const Case &c : cases) {
        // Every flip is applied to the same armed picture: flips replace one another rather than
        // pile up, and Normal gives back the source.
        p.setFlip(c.flip);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(p.shown().pixel(x, y), src.pixel(c.h ? 2 - x : x, c.v ? 1 - y : y))
                    << int(c.flip) << " at " << x << "," << y;
    }
}

TEST(PicturePlacement, JpegWithUpperCaseExtensionLoadsAndCommits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.JPEG"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encodeJpeg(solid(8, 8, 0x2060C0), 95));
    }
    const PictureLoad load = loadPicture(path);
    ASSERT_TRUE(load.loaded()) << load.message.toStdString();
    EXPECT_EQ(load.format, PictureFormat::Jpeg);

    PicturePlacement p;
    ASSERT_TRUE(p.armFromFile(load));
    // The second argument to place tells whether the Picture tool is active. A file's picture is
    // placed only then, while a pasted one below is placed with any tool.
    EXPECT_FALSE(p.place(QPoint(2, 2), false)) << "a file's picture waits for the Picture tool";
    ASSERT_TRUE(p.place(QPoint(2, 2), true));
    QImage capture = solid(20, 20, 0xFFFFFF);
    QImage under;
    // Placed at (2, 2), the 8 x 8 picture covers 2 to 9 on both axes, so (5, 5) is inside and (1,
    // 1) and (10, 10) stay white.
    ASSERT_TRUE(p.commit(capture, under));
    const QColor c = capture.pixelColor(5, 5);
    EXPECT_NEAR(c.red(), 0x20, 4);
    EXPECT_NEAR(c.green(), 0x60, 4);
    EXPECT_NEAR(c.blue(), 0xC0, 4);
    EXPECT_EQ(rgb(capture, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(rgb(capture, 10, 10), 0xFFFFFFu);
}

TEST(PicturePlacement, PictureAtTheRightEdgeIsCutThere)
{
    PicturePlacement p;
    ASSERT_TRUE(p.armFromFile(loaded(solid(6, 4, 0xFF0000))));
    // A 6-wide picture at x 7 would reach x 12, but the capture is 10 wide, so columns 7 to 9 turn
    // red and the capture keeps its size. It covers rows 1 to 4, so (8, 5) stays black.
    ASSERT_TRUE(p.place(QPoint(7, 1), true));
    QImage capture = solid(10, 8, 0x000000);
    QImage under;
    ASSERT_TRUE(p.commit(capture, under));
    EXPECT_EQ(capture.size(), QSize(10, 8));
    for (int x = 7; x < 10; ++x)
        EXPECT_EQ(rgb(capture, x, 2), 0xFF0000u);
    EXPECT_EQ(rgb(capture, 6, 2), 0u);
    EXPECT_EQ(rgb(capture, 8, 5), 0u);
    // The covered part, for the blend, is the picture's size; outside the
    // capture it holds nothing of the capture.
    EXPECT_EQ(under.size(), QSize(6, 4));
    EXPECT_EQ(rgb(under, 0, 0), 0u);
}

TEST(PicturePlacement, EscDropsAndEnterCommitsOnce)
{
    const QImage white = solid(10, 10, 0xFFFFFF);
    PicturePlacement p;
    ASSERT_TRUE(p.armFromFile(loaded(solid(2, 2, 0x00FF00))));
    ASSERT_TRUE(p.place(QPoint(1, 1), true));
    EXPECT_TRUE(p.flipEnabled());
    QImage capture = white;
    QImage under;
    // Esc drops the floating picture, leaves the capture untouched and offers no blend, and after
    // that Return has nothing to commit.
    EXPECT_EQ(p.viewKey(Qt::Key_Escape, capture, under), PicturePlacement::KeyResult::Dropped);
    EXPECT_EQ(capture, white);
    EXPECT_FALSE(p.floating());
    EXPECT_FALSE(p.blendEnabled());
    EXPECT_EQ(p.viewKey(Qt::Key_Return, capture, under), PicturePlacement::KeyResult::Ignored) << "nothing floats";

    // Armed again by a paste: any tool places it; Enter commits.
    p.armFromClipboard(solid(2, 2, 0x0000FF));
    EXPECT_TRUE(p.clipboardArmed());
    // A pasted picture is placed with the Picture tool off, then commits on click until Enter
    // commits it.
    ASSERT_TRUE(p.place(QPoint(3, 3), false));
    EXPECT_TRUE(p.commitOnClick());
    EXPECT_EQ(p.viewKey(Qt::Key_A, capture, under), PicturePlacement::KeyResult::Ignored);
    EXPECT_EQ(p.viewKey(Qt::Key_Return, capture, under), PicturePlacement::KeyResult::Committed);
    EXPECT_TRUE(p.blendEnabled());
    EXPECT_FALSE(p.commitOnClick());
    // At (3, 3) the 2 x 2 picture covers (4, 4), and under keeps the white it replaced.
    EXPECT_EQ(rgb(capture, 4, 4), 0x0000FFu);
    EXPECT_EQ(rgb(under, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(p.viewKey(Qt::Key_Return, capture, under), PicturePlacement::KeyResult::Ignored) << "committed once";

    // The flip box takes Delete as a drop.
    p.armFromClipboard(solid(2, 2, 0x0000FF));
    p.place(QPoint(0, 0), false);
    EXPECT_EQ(p.flipBoxKey(Qt::Key_Delete, capture, under), PicturePlacement::KeyResult::Dropped);
}

TEST(PicturePlacement, MirroredIconCommitsOnePixelFurther)
{
    // 4 x 2 at one bit: colour 1 (red) only at x == 0, masked nowhere.
    const QByteArray file = iconFile(1, {dib(
                                            4, 2, 1, [](int x, int) { return quint32(x == 0); },
                                            [](int, int) { return false; }, {0x000000, 0xFF0000})});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.ICO"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const PictureLoad load = loadPicture(path);
    ASSERT_TRUE(load.loaded()) << load.message.toStdString();

    struct Case {
        PictureFlip flip;
        QPoint red;   // where the red column's top pixel lands, icon placed at (5, 5)
        QPoint white; // left as it was
    } cases[] = {{PictureFlip::Normal, {5, 5}, {4, 5}},
                 {PictureFlip::Horizontal, {9, 5}, {5, 5}},
                 {PictureFlip::Vertical, {5, 6}, {5, 5}}};
    // Normal puts the red column at x 5. Horizontal puts it at 9, one past the 4-wide icon's last
    // column 8, and Vertical moves it down to rows 6 and 7. (5, 5) stays white in both mirrored
    // cases.
    for (const Case &c : cases) {
        PicturePlacement p;
        ASSERT_TRUE(p.armFromFile(load));
        p.setFlip(c.flip);
        ASSERT_TRUE(p.place(QPoint(5, 5), true));
        QImage capture = solid(16, 16, 0xFFFFFF);
        QImage under;
        ASSERT_TRUE(p.commit(capture, under));
        EXPECT_EQ(rgb(capture, c.red.x(), c.red.y()), 0xFF0000u) << int(c.flip);
        EXPECT_EQ(rgb(capture, c.red.x(), c.red.y() + 1), 0xFF0000u) << int(c.flip);
        EXPECT_EQ(rgb(capture, c.white.x(), c.white.y()), 0xFFFFFFu) << int(c.flip);
    }
}

// Enter on the view puts the flip choice back to normal, but the picture it
// committed stays as shown, mirrored: a later blend lays that one over the
// capture.
TEST(PicturePlacement, ViewKeyResetsTheFlipChoiceButNotTheCommittedPicture)
{
    QImage src = solid(3, 1, 0x0000FF);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    PicturePlacement p;
    ASSERT_TRUE(p.armFromFile(loaded(src)));
    p.setFlip(PictureFlip::Horizontal);
    ASSERT_TRUE(p.place(QPoint(0, 0), true));
    QImage capture = solid(5, 5, 0xFFFFFF);
    QImage under;
    ASSERT_EQ(p.viewKey(Qt::Key_Return, capture, under), PicturePlacement::KeyResult::Committed);
    // After the commit, shown() still holds the mirrored picture with red at x 2, matching what
    // went into the capture.
    EXPECT_EQ(p.flip(), PictureFlip::Normal);
    EXPECT_EQ(rgb(p.shown(), 2, 0), 0xFF0000u);
    EXPECT_EQ(rgb(capture, 2, 0), 0xFF0000u);

    // The next load shows its picture unmirrored.
    ASSERT_TRUE(p.armFromFile(loaded(src)));
    EXPECT_EQ(rgb(p.shown(), 0, 0), 0xFF0000u);
}
