/*
 * Tests the naming rules for saved pictures. QuickSaveFileName picks the first free name in a
 * folder from a counter that only grows. formatForFileName maps an extension to an ImageFormat,
 * with BMP as the fallback. renameForFilter rewrites the extension for a 1-based dialog filter
 * index, and the filter list and defaults must agree with those indexes. Further checks cover the
 * defaults of OutputOptions and the preview geometry of previewBox and previewCrop.
 */
#include "output/OutputOptions.h"
#include "output/SaveNaming.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Creates an empty file; a failed ASSERT here ends only this helper, not the calling test.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// Format 3 gives png, 1 jpg, 2 gif and other values bmp; a free plain name leaves the counter
// alone.
TEST(QuickSaveFileName, SkipsTakenNamesAndTheCounterOnlyGrows)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    int counter = 1;
    EXPECT_EQ(QuickSaveFileName(folder, "Screenshot", 3, counter), folder + "Screenshot.png");
    EXPECT_EQ(counter, 1);

    touch(folder + "Screenshot.png");
    touch(folder + "Screenshot1.png");
    // Counter 1, with Screenshot.png and Screenshot1.png taken, gives 2, and the counter is left
    // one past the number used.
    EXPECT_EQ(QuickSaveFileName(folder, "Screenshot", 3, counter), folder + "Screenshot2.png");
    EXPECT_EQ(counter, 3);
    // Not written yet: the next call still moves on, numbers are never reused.
    EXPECT_EQ(QuickSaveFileName(folder, "Screenshot", 3, counter), folder + "Screenshot3.png");
    EXPECT_EQ(counter, 4);

    // Another format and name share the counter; a free plain name needs no number.
    EXPECT_EQ(QuickSaveFileName(folder, "Other", 1, counter), folder + "Other.jpg");
    touch(folder + "Other.jpg");
    touch(folder + "Other4.jpg");
    // Counter 4, with Other4.jpg taken, skips to 5 and leaves the counter at 6.
    EXPECT_EQ(QuickSaveFileName(folder, "Other", 1, counter), folder + "Other5.jpg");
    EXPECT_EQ(counter, 6);
    // A value outside 0..3 means BMP.
    EXPECT_EQ(QuickSaveFileName(folder, "Screenshot", 7, counter), folder + "Screenshot.bmp");
}

TEST(QuickSaveFileName, UsesTheProcessWideCounter)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    touch(folder + "S.gif");
    // The counter is shared by the whole process and earlier tests may have moved it, so its value
    // is read first.
    const int before = quickSaveCounter();
    EXPECT_EQ(QuickSaveFileName(folder, "S", 2), folder + "S" + QString::number(before) + ".gif");
    EXPECT_EQ(quickSaveCounter(), before + 1);
}

// Only the last suffix of the last path component counts, without regard to case: "dir.png/x" has
// none and "a.png.bmp" ends in bmp.
TEST(SaveNaming, ExtensionsChooseFormats)
{
    const struct {
        const char *name;
        ImageFormat format;
    } cases[] = {
        {"Shot.JPEG", ImageFormat::Jpeg}, {"a.jpg", ImageFormat::Jpeg},    {"a.Jpg", ImageFormat::Jpeg},
        {"a.gif", ImageFormat::Gif},      {"a.PNG", ImageFormat::Png},     {"Shot.txt", ImageFormat::Bmp},
        {"noext", ImageFormat::Bmp},      {"dir.png/x", ImageFormat::Bmp}, {"a.png.bmp", ImageFormat::Bmp},
        {"/tmp/x.gif", ImageFormat::Gif},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatForFileName(c.name), c.format) << c.name;
}

// Indexes 1 to 4 mean bmp, jpg, gif and png, others bmp; only the last suffix is replaced ("a.b.c"
// gives "a.b.png"), a dot in a folder name is not a suffix, and empty text stays empty.
TEST(SaveNaming, PickingAFilterRewritesTheExtension)
{
    const struct {
        const char *text;
        int index;
        const char *result;
    } cases[] = {
        {"shot.png", 3, "shot.gif"}, {"shot", 3, "shot.gif"},
        {"a.jpeg", 3, "a.gif"},      {"a.gif", 1, "a.bmp"},
        {"a.gif", 2, "a.jpg"},       {"a.bmp", 4, "a.png"},
        {"a.b.c", 4, "a.b.png"},     {"my.dir/shot", 2, "my.dir/shot.jpg"},
        {"x.png", 9, "x.bmp"},       {"", 3, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(renameForFilter(c.text, c.index), QString(c.result)) << c.text << " / " << c.index;
}

TEST(SaveNaming, FiltersAndDefaults)
{
    // The order of the filters matches indexes 1 to 4.
    EXPECT_EQ(saveDialogFilters(),
              (QStringList{"Bitmaps (*.bmp)", "Joint photographic experts group (*.jpg)",
                           "Graphics Interchange Format (*.gif)", "Portable Network Graphics (*.png)"}));
    const struct {
        int defaultFormat;
        int index;
        const char *suffix;
    } cases[] = {{0, 1, "bmp"}, {1, 2, "jpg"}, {2, 3, "gif"}, {3, 4, "png"}, {4, 1, "bmp"}, {-1, 1, "bmp"}};
    for (const auto &c : cases) {
        EXPECT_EQ(filterIndexForDefault(c.defaultFormat), c.index);
        EXPECT_EQ(defaultSuffixForDefault(c.defaultFormat), QString(c.suffix));
    }
}

TEST(OutputOptions, StartsWithTheDocumentedDefaults)
{
    const OutputOptions o;
    EXPECT_EQ(o.BmpPixelFormat, BmpFormat::Device);
    EXPECT_EQ(o.GifReduction, rmQuantize);
    EXPECT_EQ(o.GifReductionBits, 8);
    EXPECT_EQ(o.GifDither, dmNearest);
    EXPECT_EQ(o.GifCompression, gcLZW);
    EXPECT_FALSE(o.GifTransparent);
    EXPECT_TRUE(o.ShowBmpOptions && o.ShowJpgOptions && o.ShowGifOptions && o.ShowPngOptions);
}

#include "output/PreviewGeometry.h"

TEST(PreviewGeometry, SmallPicturesAreCentredLargeOnesFillThePanel)
{
    // Inside 151x127: a side that leaves at least 2 pixels is centred, so 10 gives (151 - 10) / 2
    // = 70 and (127 - 10) / 2 = 58; a larger side is cut to 4 less than the inside and placed at
    // 2.
    const QSize inner(151, 127);
    EXPECT_EQ(previewBox(inner, QSize(10, 10)), QRect(70, 58, 10, 10));
    EXPECT_EQ(previewBox(inner, QSize(1000, 800)), QRect(2, 2, 147, 123));
    // Each side on its own; a leftover of exactly 2 still centres.
    EXPECT_EQ(previewBox(inner, QSize(1000, 20)), QRect(2, 53, 147, 20));
    // Width 149 leaves 2 and is centred at 1; height 126 leaves only 1, so it becomes 123 at 2.
    EXPECT_EQ(previewBox(inner, QSize(149, 126)), QRect(1, 2, 149, 123));
    EXPECT_EQ(previewBox(inner, QSize(150, 125)), QRect(2, 1, 147, 125));
}

TEST(PreviewGeometry, TheCropIsTheTopLeftCorner)
{
    QImage source(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            source.setPixel(x, y, qRgb(x % 256, y, 7));
    // x only reaches 146 here, so x % 256 and y make each pixel of the crop distinct and a shifted
    // crop would fail.
    const QImage crop = previewCrop(source, QSize(147, 123));
    ASSERT_EQ(crop.size(), QSize(147, 123));
    EXPECT_EQ(crop, source.copy(0, 0, 147, 123));
}
