/*
 * Checks encodePng and zlibCompress by round trips. Each picture is encoded with PngOptions for
 * compression level, Adam7 interlace, transparent colour and thread count, then read back through
 * testdecode::decodePng, plain zlib and QImage and compared pixel for pixel. idatStream walks the
 * chunk list and joins the IDAT payloads. filteredSize gives the byte count those payloads must
 * inflate to, so a stream that ends early or late fails. Further tests require the same bytes for
 * any thread count, white as the default transparent colour, equal pixels from 24-bit input, and
 * far smaller output at level 9 than at level 0.
 */
#include "Decoders.h"
#include "TestImages.h"

#include "output/ParallelDeflate.h"
#include "output/PngWriter.h"

#include <QImage>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace orvex;

namespace {

// One parameter set: level goes to PngOptions::compression and threads to PngOptions::threads.
struct PngCase {
    int width, height;
    bool interlace;
    int level;
    int threads;
};

class PngRoundTrip : public ::testing::TestWithParam<PngCase> {};

} // namespace

TEST_P(PngRoundTrip, LibpngReadsBackEveryPixelAndTheTransparentColour)
{
    const PngCase c = GetParam();
    const QImage source = testimages::screenLike(c.width, c.height, 3);
    PngOptions options;
    options.compression = c.level;
    options.interlace = c.interlace;
    // Red sits in the low byte, the reverse of QRgb, as the tRNS checks below expect.
    options.transparent = 0x00336699; // blue 0x33, green 0x66, red 0x99
    options.threads = c.threads;
    const auto decoded = testdecode::decodePng(encodePng(source, options));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->colourType, 2); // RGB
    EXPECT_EQ(decoded->bitDepth, 8);
    EXPECT_EQ(decoded->interlaced, c.interlace);
    ASSERT_TRUE(decoded->hasTrns);
    EXPECT_EQ(decoded->trnsRed, 0x99);
    EXPECT_EQ(decoded->trnsGreen, 0x66);
    EXPECT_EQ(decoded->trnsBlue, 0x33);
    // screenLike already gives RGB32; converting keeps the comparison independent of the source
    // format.
    EXPECT_EQ(decoded->image, source.convertToFormat(QImage::Format_RGB32));
}

// Tiny pictures leave Adam7 passes empty; the large ones span several
// pieces of the parallel compressor.
INSTANTIATE_TEST_SUITE_P(Cases, PngRoundTrip,
                         ::testing::Values(PngCase{67, 45, false, 9, 0}, PngCase{67, 45, true, 9, 0},
                                           PngCase{67, 45, false, 0, 0}, PngCase{67, 45, true, 0, 0},
                                           PngCase{1, 1, true, 9, 0}, PngCase{3, 2, true, 6, 0},
                                           PngCase{5, 1, false, 1, 0}, PngCase{640, 480, false, 9, 2},
                                           PngCase{640, 480, true, 9, 3}, PngCase{640, 480, false, 0, 2},
                                           PngCase{640, 480, false, 6, 1}));

namespace {

// The IDAT chunks of a PNG joined: the zlib stream.
QByteArray idatStream(const QByteArray &png)
{
    QByteArray z;
    // Starts after the 8-byte signature; each chunk is a 4-byte length, a 4-byte type, the data
    // and a 4-byte CRC, so it takes 12 + len bytes, and IEND with length 0 takes exactly 12. The
    // loop stops once fewer than 12 bytes remain.
    for (qsizetype pos = 8; pos + 12 <= png.size();) {
        // The length is big-endian; the bytes are cast to unsigned before shifting so that bytes
        // above 0x7f do not sign-extend.
        const qsizetype len = qsizetype(std::uint8_t(png[pos]) << 24 | std::uint8_t(png[pos + 1]) << 16 |
                                        std::uint8_t(png[pos + 2]) << 8 | std::uint8_t(png[pos + 3]));
        if (png.mid(pos + 4, 4) == "IDAT")
            z.append(png.mid(pos + 8, len));
        // CRCs are skipped unchecked; only the IDAT payloads matter here.
        pos += 12 + len;
    }
    return z;
}

// Bytes of the filtered image data: a filter byte and three bytes a pixel
// per row, for each non-empty Adam7 pass when interlaced.
qsizetype filteredSize(int w, int h, bool interlace)
{
    // Without interlace every row is one filter byte plus three bytes a pixel: 67x45 gives 45 * (1
    // + 201) = 9090.
    if (!interlace)
        return qsizetype(h) * (1 + qsizetype(w) * 3);
    // Adam7 passes as x start, y start, x step, y step.
    static const int pass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qsizetype total = 0;
    for (const auto &p : pass) {
        // Columns from the start to the width, rounded up, or none when the start lies past the
        // width; a 1x1 image has only the first pass, 1 * (1 + 3) = 4 bytes.
        const int pw = w > p[0] ? (w - p[0] + p[2] - 1) / p[2] : 0;
        const int ph = h > p[1] ? (h - p[1] + p[3] - 1) / p[3] : 0;
        // An empty pass adds nothing, not even filter bytes.
        if (pw > 0 && ph > 0)
            total += qsizetype(ph) * (1 + qsizetype(pw) * 3);
    }
    return total;
}

} // namespace

// Every level, with and without Adam7, on one and several threads: zlib
// reads the image data as one stream that ends exactly with the last IDAT,
// and libpng and Qt both give back every pixel.
TEST(PngWriter, ZlibLibpngAndQtReadEveryLevel)
{
    // Five pictures, ten levels, two interlace modes and two thread counts: 200 encodings.
    const std::vector<std::pair<const char *, QImage>> pictures = {
        {"screen 640x480", testimages::screenLike(640, 480, 5)},
        {"noise 500x400", testimages::noise(500, 400)},
        {"flat 700x500", QImage(700, 500, QImage::Format_RGB32)},
        {"screen 67x45", testimages::screenLike(67, 45, 2)},
        {"1x1", testimages::noise(1, 1)},
    };
    // The QImage constructor leaves the flat picture's pixels unset, and the vector is const, so
    // it is filled in place here.
    const_cast<QImage &>(pictures[2].second).fill(qRgb(12, 34, 56));
    for (const auto &[name, picture] : pictures)
        for (int level = 0; level <= 9; ++level)
            for (bool interlace : {false, true})
                for (int threads : {1, 3}) {
                    SCOPED_TRACE(testing::Message() << name << ", level " << level << (interlace ? ", Adam7" : "")
                                                    << ", threads " << threads);
                    PngOptions options;
                    options.compression = level;
                    options.interlace = interlace;
                    options.threads = threads;
                    const QByteArray png = encodePng(picture, options);

                    const QByteArray z = idatStream(png);
                    const qsizetype expected = filteredSize(picture.width(), picture.height(), interlace);
                    // One byte more than expected, so a stream that inflates to too much shows up
                    // as produced > expected instead of being cut off at the buffer's end.
                    QByteArray raw(expected + 1, '\0');
                    z_stream s{};
                    ASSERT_EQ(inflateInit(&s), Z_OK);
                    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(z.constData()));
                    s.avail_in = uInt(z.size());
                    s.next_out = reinterpret_cast<Bytef *>(raw.data());
                    s.avail_out = uInt(raw.size());
                    // A single Z_FINISH call: Z_STREAM_END means the whole stream fit, and
                    // avail_in left at 0 means nothing follows its end inside the IDAT data.
                    const int rc = inflate(&s, Z_FINISH);
                    // Read before inflateEnd releases the stream.
                    const uLong produced = s.total_out;
                    const uInt leftOver = s.avail_in;
                    inflateEnd(&s);
                    EXPECT_EQ(rc, Z_STREAM_END);
                    EXPECT_EQ(leftOver, 0u);
                    EXPECT_EQ(qsizetype(produced), expected);

                    const auto decoded = testdecode::decodePng(png);
                    ASSERT_TRUE(decoded.has_value());
                    EXPECT_EQ(decoded->interlaced, interlace);
                    EXPECT_EQ(decoded->image, picture.convertToFormat(QImage::Format_RGB32));

                    // Qt's own PNG reader is a third, independent decoder.
                    const QImage qt = QImage::fromData(png, "PNG");
                    ASSERT_FALSE(qt.isNull());
                    EXPECT_EQ(qt.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
                }
}

// Rows are filtered and compressed in pieces on whichever core is free: the
// file must be the same on a machine with any number of cores.
TEST(PngWriter, TheFileDoesNotDependOnTheNumberOfThreads)
{
    // Tall, one-pixel-wide, one-row and stored cases put the boundaries of pieces in odd places.
    const struct {
        int w, h;
        bool interlace;
        int level;
    } cases[] = {
        {1000, 1100, false, 9}, // several filter runs and compressor pieces
        {1000, 1100, true, 6},  {1, 3000, false, 9}, {1, 3000, true, 9},
        {3000, 1, false, 9},    {333, 257, true, 1}, {1000, 1100, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.interlace ? " Adam7" : "") << " level " << c.level);
        // Seeding from the size gives each case a different picture.
        const QImage picture = testimages::screenLike(c.w, c.h, std::uint32_t(c.w * 7 + c.h));
        PngOptions options;
        options.compression = c.level;
        options.interlace = c.interlace;
        options.threads = 1;
        // The single-thread file is the reference, and it must decode correctly itself.
        const QByteArray one = encodePng(picture, options);
        const auto decoded = testdecode::decodePng(one);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->image, picture);
        for (int threads : {2, 3, 8}) {
            options.threads = threads;
            // Byte-for-byte equality, not just equal pixels.
            EXPECT_EQ(encodePng(picture, options), one) << threads << " threads";
        }
    }
}

TEST(PngWriter, DefaultOptionsMarkWhiteTransparent)
{
    // Default options: the tRNS colour must be white.
    const auto decoded = testdecode::decodePng(encodePng(testimages::screenLike(8, 8), PngOptions{}));
    ASSERT_TRUE(decoded.has_value());
    ASSERT_TRUE(decoded->hasTrns);
    EXPECT_EQ(decoded->trnsRed, 255);
    EXPECT_EQ(decoded->trnsGreen, 255);
    EXPECT_EQ(decoded->trnsBlue, 255);
}

TEST(PngWriter, TwentyFourBitInputGivesTheSamePixels)
{
    const QImage source = testimages::screenLike(33, 17);
    // Format_BGR888 stores three bytes a pixel; the decoded pixels must still equal the RGB32
    // source.
    const auto decoded = testdecode::decodePng(encodePng(source.convertToFormat(QImage::Format_BGR888), PngOptions{}));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->image, source);
}

TEST(PngWriter, HigherLevelsCompressBetter)
{
    const QImage source = testimages::screenLike(300, 200);
    PngOptions stored, best;
    stored.compression = 0;
    best.compression = 9;
    // Stored output exceeds the raw 300 * 200 * 3 = 180000 bytes because of filter bytes and
    // headers.
    EXPECT_GT(encodePng(source, stored).size(), 300 * 200 * 3);
    EXPECT_LT(encodePng(source, best).size(), encodePng(source, stored).size() / 2);
}

// The pieces compressed on several cores must join into one zlib stream
// that plain zlib inflates, whatever the level and piece boundaries.
TEST(ParallelDeflate, JoinsIntoOneStandardStream)
{
    // Builds a little over 3 MiB of mixed data from a linear congruential generator.
    QByteArray data;
    std::uint32_t s = 5;
    while (data.size() < 3 * 1024 * 1024 + 12345) {
        s = s * 1664525u + 1013904223u;
        // When the top four bits are below 9 (9 of 16 draws), the text is repeated 1 to 8 times,
        // since s >> 29 is 0..7; otherwise 300 random bytes follow.
        if ((s >> 28) < 9)
            data.append(QByteArray("repetitive text of a screen ").repeated(int(s >> 29) + 1));
        else
            for (int i = 0; i < 300; ++i) {
                s = s * 1664525u + 1013904223u;
                data.append(char(s >> 24));
            }
    }
    // A single-stream reference at level 9 in a buffer of compressBound size; compress2 sets
    // singleStreamSize to the real length.
    QByteArray one(qsizetype(compressBound(uLong(data.size()))), '\0');
    uLongf singleStreamSize = uLongf(one.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(one.data()), &singleStreamSize,
                        reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 9),
              Z_OK);
    for (int level : {0, 1, 6, 9})
        for (int threads : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", threads " << threads);
            // Every result must inflate with plain uncompress to exactly the input.
            const QByteArray z = zlibCompress(data.constData(), data.size(), level, threads);
            QByteArray back(data.size(), '\0');
            uLongf backSize = uLongf(back.size());
            ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(back.data()), &backSize,
                                 reinterpret_cast<const Bytef *>(z.constData()), uLong(z.size())),
                      Z_OK);
            ASSERT_EQ(qsizetype(backSize), data.size());
            EXPECT_EQ(back, data);
            // The header's check bits and level field.
            EXPECT_EQ((std::uint8_t(z[0]) * 256 + std::uint8_t(z[1])) % 31, 0);
            if (level == 9) { // pieces primed with the window compress about as well as one piece
                // At most 2% larger than the single-stream reference.
                EXPECT_LT(double(z.size()), 1.02 * double(singleStreamSize));
            }
        }
    // Empty input with a null pointer must still make a complete stream that inflates to zero
    // bytes; dummy gives uncompress a non-null destination.
    const QByteArray empty = zlibCompress(nullptr, 0, 9, 2);
    uLongf n = 0;
    Bytef dummy;
    EXPECT_EQ(uncompress(&dummy, &n, reinterpret_cast<const Bytef *>(empty.constData()), uLong(empty.size())), Z_OK);
}
