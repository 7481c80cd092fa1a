/*
 * Tests the GIF path in two stages: reduceColours turns a picture into an IndexedImage of palette
 * and per-pixel indices under a GifOptions reduction method, dither and colour count, and
 * encodeGif codes it with LZW or run-length codes into a file. Files are read back with the test
 * decoder and often with Qt, and the decoded indices must equal those the reduction chose. Further
 * tests cover nearest-colour mapping, grey by luminance, dithering that keeps a flat area's
 * average, quantisation quality, transparency of exactly the bottom-left colour, code streams
 * across table resets and parallel pieces, and rejection of pictures GIF cannot hold.
 */
#include "Decoders.h"
#include "TestImages.h"

#include "output/GifLzw.h"
#include "output/GifReduce.h"
#include "output/GifWriter.h"
#include "base/WriteError.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace orvex;

namespace {

// Sets the alpha byte to 0xFF so colours compare by RGB alone, whatever alpha a palette entry or
// decoder stores.
QRgb opaque(QRgb c)
{
    return c | 0xFF000000u;
}

// Equal pixels; fully transparent ones count as equal whatever their colour.
::testing::AssertionResult sameVisiblePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A pair fails only if at least one side is visible; two fully transparent pixels pass
            // even with different colours.
            if (p != q && (qAlpha(p) != 0 || qAlpha(q) != 0))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << std::hex << p << " vs " << q;
        }
    return ::testing::AssertionSuccess();
}

// Pixels as giflib decodes them equal what the reduction chose, the colour
// map is sorted by use with no unused entry, and Qt's reader agrees.
void expectFaithfulFile(const QImage &source, const GifOptions &options)
{
    const IndexedImage reduced = reduceColours(source, options);
    const QByteArray file = encodeGif(reduced, options.compression);
    const auto gif = testdecode::decodeGif(file);
    ASSERT_TRUE(gif.has_value());
    ASSERT_EQ(gif->imageCount, 1);
    ASSERT_EQ(gif->width, source.width());
    ASSERT_EQ(gif->height, source.height());
    EXPECT_TRUE(gif->sortFlag);
    // The colour map must hold the palette but stay under twice its size; a palette of 20 thus
    // allows 20 to 39 entries, which among GIF's power-of-two sizes means 32, and the floor of 2
    // lets a one-colour palette have a map of 2.
    EXPECT_GE(gif->colourMapSize, int(reduced.palette.size()));
    EXPECT_LT(gif->colourMapSize, 2 * std::max<int>(2, int(reduced.palette.size())));
    EXPECT_EQ(gif->indices, reduced.pixels);

    // Counting uses checks that every entry is used and that counts never rise along the palette,
    // the order the sort flag announces.
    std::vector<std::size_t> uses(reduced.palette.size(), 0);
    for (std::uint8_t i : gif->indices) {
        ASSERT_LT(i, reduced.palette.size());
        ++uses[i];
    }
    for (std::size_t i = 0; i < uses.size(); ++i) {
        EXPECT_GT(uses[i], 0u) << "unused entry " << i;
        if (i > 0) {
            EXPECT_LE(uses[i], uses[i - 1]) << "entry " << i << " used more than the one before";
        }
        // Entries compare without alpha, since a decoder need not keep it.
        EXPECT_EQ(opaque(gif->colourMap[i]), opaque(reduced.palette[i]));
    }
    // Qt decodes on its own; its pixels are matched against renderIndexed of the reduction, with
    // transparent pixels matched by sameVisiblePixels.
    const QImage viaQt = QImage::fromData(file, "GIF").convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(sameVisiblePixels(viaQt, renderIndexed(reduced)));
}

QImage flat(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// One reduction method with the most palette entries it may produce.
struct MethodCase {
    ReductionMethod method;
    int colours; // how many the method may use (before the optimisation)
};

// Parameterised over 8 method cases and 2 compression methods, 16 runs in all.
class GifMethod : public ::testing::TestWithParam<std::tuple<MethodCase, GifCompressionMethod>> {};

} // namespace

TEST_P(GifMethod, DecodersReadTheReducedPixels)
{
    const auto [c, compression] = GetParam();
    GifOptions options;
    options.reduction = c.method;
    options.compression = compression;
    options.dither = dmFloydSteinberg;
    const QImage source = testimages::screenLike(97, 61);
    expectFaithfulFile(source, options);

    const IndexedImage reduced = reduceColours(source, options);
    EXPECT_LE(int(reduced.palette.size()), c.colours);
    // The check only applies when fixedPalette returns colours; an entry passes if it equals a
    // fixed colour once made opaque or once its alpha is cleared, so either alpha convention is
    // accepted.
    const Palette fixed = fixedPalette(c.method);
    if (!fixed.empty()) {
        const std::set<QRgb> allowed(fixed.begin(), fixed.end());
        for (QRgb colour : reduced.palette)
            EXPECT_TRUE(allowed.count(colour | 0xFF000000u) || allowed.count(colour & 0xFFFFFF)) << std::hex << colour;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, GifMethod,
    ::testing::Combine(::testing::Values(MethodCase{rmNetscape, 216}, MethodCase{rmMonochrome, 2},
                                         MethodCase{rmGrayScale, 256}, MethodCase{rmWindowsGray, 4},
                                         MethodCase{rmWindows20, 20}, MethodCase{rmWindows256, 256},
                                         MethodCase{rmQuantize, 256}, MethodCase{rmQuantizeWindows, 256}),
                       ::testing::Values(gcLZW, gcRLE)));

TEST(GifReduce, NearestMapsEachPixelToItsClosestPaletteColour)
{
    const QImage source = testimages::screenLike(40, 30);
    for (ReductionMethod m : {rmNetscape, rmWindowsGray, rmWindows20, rmMonochrome}) {
        GifOptions options;
        options.reduction = m;
        options.dither = dmNearest;
        const IndexedImage reduced = reduceColours(source, options);
        const Palette palette = fixedPalette(m);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                QRgb c = source.pixel(x, y);
                if (m == rmWindowsGray) { // greys go by the pixel's luminance
                    // Integer luminance with weights 77, 150 and 29 summing to 256, plus 128 to
                    // round; pure green gives (150*255+128)>>8 = 149.
                    const int v = (77 * qRed(c) + 150 * qGreen(c) + 29 * qBlue(c) + 128) >> 8;
                    c = qRgb(v, v, v);
                }
                // The test does not require the index a brute-force search would pick, only an
                // entry at the least squared distance, so ties may go either way.
                int best = INT_MAX;
                for (QRgb p : palette) {
                    const int dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
                    best = std::min(best, dr * dr + dg * dg + db * db);
                }
                const QRgb got = reduced.palette[reduced.pixels[std::size_t(y * source.width() + x)]];
                const int dr = qRed(got) - qRed(c), dg = qGreen(got) - qGreen(c), db = qBlue(got) - qBlue(c);
                ASSERT_EQ(dr * dr + dg * dg + db * db, best) << "method " << m << " at " << x << "," << y;
            }
    }
}

TEST(GifReduce, GreyReductionsGoByLuminance)
{
    // Pure red, green and blue lie at the same RGB distance from every
    // grey; by brightness they are three different greys, so green text on
    // blue stays readable.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)};
    QImage source(5, 1, QImage::Format_RGB32);
    for (int x = 0; x < 5; ++x)
        source.setPixel(x, 0, colours[x]);
    const struct {
        ReductionMethod method;
        int grey[5];
    } cases[] = {{rmGrayScale, {77, 149, 29, 255, 0}}, {rmWindowsGray, {128, 128, 0, 255, 0}}};
    for (const auto &c : cases) {
        GifOptions options;
        options.reduction = c.method;
        const IndexedImage reduced = reduceColours(source, options);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(reduced.palette[reduced.pixels[std::size_t(x)]], qRgb(c.grey[x], c.grey[x], c.grey[x]))
                << "method " << c.method << ", pixel " << x;
    }
}

TEST(GifReduce, EveryDitherKeepsTheAverageColourOfAFlatArea)
{
    // Grey 100 lies between the palette's black and grey 128: only the
    // spread error brings the average back to 100.
    const QImage source = flat(64, 64, qRgb(100, 100, 100));
    for (DitherMode d : {dmFloydSteinberg, dmStucki, dmSierra, dmJaJuNI, dmSteveArche, dmBurkes}) {
        GifOptions options;
        options.reduction = rmWindowsGray;
        options.dither = d;
        const IndexedImage reduced = reduceColours(source, options);
        // At least two entries must be in use, since one grey alone cannot average 100.
        EXPECT_GE(reduced.palette.size(), 2u) << "dither " << d;
        double sum = 0;
        for (std::uint8_t i : reduced.pixels)
            sum += qGreen(reduced.palette[i]);
        EXPECT_NEAR(sum / double(reduced.pixels.size()), 100.0, 2.0) << "dither " << d;
    }
    GifOptions nearest;
    nearest.reduction = rmWindowsGray;
    // With the default dither the flat area ends up all grey 128, nearer to 100 than black is, and
    // the palette holds only that entry.
    EXPECT_EQ(reduceColours(source, nearest).palette, Palette{qRgb(128, 128, 128)});
}

TEST(GifReduce, QuantizeKeepsAPictureWithFewColoursExact)
{
    const QImage source = testimages::noise(50, 40, 3, 4); // 4 levels per channel: 64 colours
    // At 7 or 8 bits the quantiser may use 128 or 256 colours, more than the 64 present, so every
    // pixel must come back exactly even with dithering on.
    for (int bits : {7, 8}) {
        GifOptions options;
        options.reductionBits = bits;
        options.dither = dmFloydSteinberg;
        const auto gif = testdecode::decodeGif(encodeGif(source, options));
        ASSERT_TRUE(gif.has_value());
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(opaque(gif->colourAt(x, y)), opaque(source.pixel(x, y)));
    }
}

TEST(GifReduce, QuantizeHonoursTheColourCountAndStaysClose)
{
    const QImage source = testimages::screenLike(120, 90);
    double lastPsnr = 0;
    for (int bits = 3; bits <= 8; ++bits) {
        GifOptions options;
        options.reductionBits = bits;
        const IndexedImage reduced = reduceColours(source, options);
        // The palette is bounded by 2 to the power of bits: 8 colours at 3 bits up to 256 at 8.
        EXPECT_LE(reduced.palette.size(), std::size_t(1) << bits);
        const double p = testdecode::psnr(source, renderIndexed(reduced));
        // PSNR may drop by at most 0.5 dB from one bit count to the next, allowing small uneven
        // steps while the trend rises.
        EXPECT_GT(p, lastPsnr - 0.5) << bits << " bits";
        lastPsnr = p;
    }
    EXPECT_GT(lastPsnr, 30.0);

    GifOptions windows;
    windows.reduction = rmQuantizeWindows;
    windows.reductionBits = 8;
    const IndexedImage reduced = reduceColours(source, windows);
    EXPECT_LE(reduced.palette.size(), 256u);
    EXPECT_GT(testdecode::psnr(source, renderIndexed(reduced)), 28.0);
}

TEST(GifWriter, TransparencyTakesExactlyTheBottomLeftColour)
{
    // Red in the bottom-left corner and elsewhere; a near-red that must
    // stay opaque even though it may share red's palette colour.
    QImage source = testimages::screenLike(64, 48);
    QPainter p(&source);
    p.fillRect(0, 40, 10, 8, QColor(255, 0, 0));
    p.fillRect(30, 5, 6, 6, QColor(255, 0, 0));
    p.fillRect(40, 5, 6, 6, QColor(254, 1, 0));
    p.end();
    // Only pixels exactly equal to the bottom-left colour, pure red, become transparent; the
    // near-red square must keep an opaque index even when the reduction gives it red's palette
    // colour.
    for (ReductionMethod m : {rmQuantize, rmGrayScale, rmWindows256, rmMonochrome})
        for (GifCompressionMethod c : {gcLZW, gcRLE}) {
            SCOPED_TRACE(testing::Message() << "method " << m << ", compression " << c);
            GifOptions options;
            options.reduction = m;
            options.compression = c;
            options.transparent = true;
            options.dither = dmFloydSteinberg;
            expectFaithfulFile(source, options);
            const auto gif = testdecode::decodeGif(encodeGif(source, options));
            ASSERT_TRUE(gif.has_value());
            ASSERT_GE(gif->transparentIndex, 0);
            EXPECT_EQ(opaque(gif->colourMap[std::size_t(gif->transparentIndex)]), qRgb(255, 0, 0));
            // Each pixel's index is the transparent one exactly when its source colour is pure
            // red, with no exception either way.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    ASSERT_EQ(gif->indices[std::size_t(y * 64 + x)] == gif->transparentIndex,
                              opaque(source.pixel(x, y)) == qRgb(255, 0, 0))
                        << x << "," << y;
        }
}

TEST(GifWriter, NoTransparencyWithoutTheOption)
{
    // GifOptions{} leaves transparency off, and the decoder reports -1 for no transparent index.
    const auto gif = testdecode::decodeGif(encodeGif(testimages::screenLike(20, 20), GifOptions{}));
    ASSERT_TRUE(gif.has_value());
    EXPECT_EQ(gif->transparentIndex, -1);
}

TEST(GifWriter, CodeStreamsSurviveTableResetsAndLongRuns)
{
    // Noise fills the LZW table many times over; long runs and run changes
    // exercise the run-length codes; every code size from 2 to 8 bits.
    for (int bits = 1; bits <= 8; ++bits) {
        const int colours = 1 << bits;
        IndexedImage img;
        img.width = 301;
        img.height = 257;
        for (int i = 0; i < colours; ++i)
            img.palette.push_back(qRgb(i, 255 - i, (i * 37) & 255));
        // A linear congruential generator seeded by bits makes the data repeatable; when the top
        // two bits of s are zero, one time in four, a run of 1 to 5000 pixels follows, otherwise a
        // run of 1 or 2.
        std::uint32_t s = std::uint32_t(bits);
        img.pixels.resize(std::size_t(img.width) * std::size_t(img.height));
        for (std::size_t i = 0; i < img.pixels.size();) {
            s = s * 1664525u + 1013904223u;
            const std::size_t run = (s >> 30) == 0 ? (s >> 8) % 5000 + 1 : 1 + (s >> 29 & 1);
            const std::uint8_t v = std::uint8_t((s >> 16) % std::uint32_t(colours));
            // The bound on i cuts the last run at the image's end.
            for (std::size_t k = 0; k < run && i < img.pixels.size(); ++k)
                img.pixels[i++] = v;
        }
        for (GifCompressionMethod c : {gcLZW, gcRLE}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, compression " << c);
            const QByteArray file = encodeGif(img, c);
            const auto gif = testdecode::decodeGif(file);
            ASSERT_TRUE(gif.has_value());
            EXPECT_EQ(gif->indices, img.pixels);
            const QImage viaQt = QImage::fromData(file, "GIF").convertToFormat(QImage::Format_ARGB32);
            EXPECT_TRUE(sameVisiblePixels(viaQt, renderIndexed(img)));
        }
    }
}

TEST(GifWriter, PiecesCodedInParallelJoinIntoOneStream)
{
    // Long enough for several pieces; odd bit positions at every join.
    std::vector<std::uint8_t> pixels(1111 * 1111);
    std::uint32_t s = 11;
    for (std::uint8_t &p : pixels) {
        s = s * 1664525u + 1013904223u;
        // Since s >> 27 runs from 0 to 31, about 20 draws in 32 give index 3, so stretches of 3
        // alternate with short mixes of indices 0 to 4.
        p = std::uint8_t((s >> 27) < 20 ? 3 : (s >> 16) % 5);
    }
    IndexedImage img;
    img.width = 1111;
    img.height = 1111;
    img.pixels = pixels;
    img.palette = {qRgb(0, 0, 0), qRgb(9, 9, 9), qRgb(50, 0, 0), qRgb(0, 50, 0), qRgb(0, 0, 50)};
    for (int threads : {1, 2, 3, 5})
        for (auto encode : {lzwEncode, rleEncode}) {
            // Each thread count must produce data that decodes to the same pixels; 3 is the
            // minimum code size, enough bits for the 5 palette entries.
            const std::vector<std::uint8_t> data = encode(img.pixels.data(), img.pixels.size(), 3, threads);
            QByteArray file = encodeGif(img, gcLZW);
            // Swap in the data coded with this many threads.
            const qsizetype start = file.indexOf(char(0x2C)) + 10;
            file.truncate(start);
            file.append(char(3));
            for (std::size_t pos = 0; pos < data.size(); pos += 255) {
                const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
                file.append(char(n));
                file.append(reinterpret_cast<const char *>(data.data() + pos), qsizetype(n));
            }
            file.append(char(0));
            file.append(char(0x3B));
            const auto gif = testdecode::decodeGif(file);
            ASSERT_TRUE(gif.has_value()) << threads << " threads";
            EXPECT_EQ(gif->indices, img.pixels) << threads << " threads";
        }
}

TEST(GifWriter, RunLengthCodingShrinksRuns)
{
    std::vector<std::uint8_t> pixels(100000, 3);
    // Two runs of 50000 pixels; at about sqrt(2n) codes each, some 316 codes apiece, the output
    // stays well under 2000 bytes.
    std::fill(pixels.begin() + 50000, pixels.end(), 1);
    // A run of n pixels takes about sqrt(2n) codes.
    EXPECT_LT(rleEncode(pixels.data(), pixels.size(), 2).size(), 2000u);
}

TEST(GifWriter, RefusesPicturesTheFormatCannotHold)
{
    // Both a null QImage and a width of 70000 throw EncodeError; GIF stores each dimension in 16
    // bits, so the largest is 65535.
    EXPECT_THROW(encodeGif(QImage(), GifOptions{}), EncodeError);
    EXPECT_THROW(encodeGif(QImage(70000, 1, QImage::Format_RGB32), GifOptions{}), EncodeError);
}
