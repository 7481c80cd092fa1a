#include "Decoders.h"
#include "TestImages.h"

#include "output/ParallelDeflate.h"
#include "output/PngWriter.h"

#include <QImage>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace orvex;

namespace {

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

TEST(PngWriter, DefaultOptionsMarkWhiteTransparent)
{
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
    EXPECT_GT(encodePng(source, stored).size(), 300 * 200 * 3);
    EXPECT_LT(encodePng(source, best).size(), encodePng(source, stored).size() / 2);
}

// The pieces compressed on several cores must join into one zlib stream
// that plain zlib inflates, whatever the level and piece boundaries.
TEST(ParallelDeflate, JoinsIntoOneStandardStream)
{
    QByteArray data;
    std::uint32_t s = 5;
    while (data.size() < 3 * 1024 * 1024 + 12345) {
        s = s * 1664525u + 1013904223u;
        if ((s >> 28) < 9)
            data.append(QByteArray("repetitive text of a screen ").repeated(int(s >> 29) + 1));
        else
            for (int i = 0; i < 300; ++i) {
                s = s * 1664525u + 1013904223u;
                data.append(char(s >> 24));
            }
    }
    QByteArray one(qsizetype(compressBound(uLong(data.size()))), '\0');
    uLongf singleStreamSize = uLongf(one.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(one.data()), &singleStreamSize,
                        reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 9),
              Z_OK);
    for (int level : {0, 1, 6, 9})
        for (int threads : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", threads " << threads);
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
                EXPECT_LT(double(z.size()), 1.02 * double(singleStreamSize));
            }
        }
    const QByteArray empty = zlibCompress(nullptr, 0, 9, 2);
    uLongf n = 0;
    Bytef dummy;
    EXPECT_EQ(uncompress(&dummy, &n, reinterpret_cast<const Bytef *>(empty.constData()), uLong(empty.size())), Z_OK);
}
