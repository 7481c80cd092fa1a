/*
 * Tests encodeBmp at each depth by reading the header fields at their fixed offsets, decoding the
 * file with Qt's BMP reader, and comparing every pixel at the precision that depth keeps.
 * Full-colour depths must match exactly, 16 bits must match in the top five bits of each channel,
 * and indexed depths must match the nearest palette entry. The preview from convertToBmpDepth must
 * equal the decoded file except at 16 bits. Separate tests check that 24-bit input gives the same
 * bytes and that bad input throws EncodeError.
 */
#include "TestImages.h"

#include "output/BmpWriter.h"
#include "output/Palette.h"
#include "base/WriteError.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Straightforward nearest colour, independent of the writer's search.
QRgb nearestIn(const Palette &palette, QRgb c)
{
    int best = INT_MAX;
    QRgb bestColour = 0;
    for (QRgb p : palette) {
        const int dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            bestColour = p;
        }
    }
    // Alpha is forced opaque here and on the decoded pixel, so only RGB is compared.
    return bestColour | 0xFF000000u;
}

std::uint32_t le32(const QByteArray &b, int at)
{
    // Reads a little-endian 32-bit value; the top byte is widened before the shift by 24 so it
    // does not land in int's sign bit.
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

class BmpDepth : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(BmpDepth, QtReadsBackTheExpectedPixels)
{
    const int bits = GetParam();
    // Odd width: every depth needs row padding.
    const QImage source = testimages::screenLike(37, 23);
    const QImage untouched = source.copy();
    const QByteArray file = encodeBmp(source, bits);
    // Encoding must leave the caller's image unchanged.
    EXPECT_EQ(source, untouched);

    ASSERT_GE(file.size(), 54);
    EXPECT_EQ(file.left(2), QByteArray("BM"));
    // Offset 2 holds the file size, 18 the width, 22 the height, 28 the 16-bit bit count and 10
    // the start of pixel data.
    EXPECT_EQ(le32(file, 2), std::uint32_t(file.size()));
    EXPECT_EQ(le32(file, 18), 37u);
    EXPECT_EQ(le32(file, 22), 23u); // positive height: bottom-up rows
    EXPECT_EQ(std::uint8_t(file[28]) | std::uint8_t(file[29]) << 8, bits);
    // Rows are padded to a multiple of four bytes: at 4 bits, 37 pixels are 148 bits, and (148 +
    // 31) / 32 × 4 gives 20 bytes.
    const int rowBytes = ((37 * bits + 31) / 32) * 4;
    // The pixel data must run exactly to the end of the file.
    EXPECT_EQ(file.size() - qsizetype(le32(file, 10)), qsizetype(rowBytes) * 23);

    const QImage decoded = QImage::fromData(file, "BMP");
    ASSERT_FALSE(decoded.isNull());
    ASSERT_EQ(decoded.size(), source.size());
    const Palette palette = bits == 1   ? palettes::blackWhite()
                            : bits == 4 ? palettes::windows16()
                                        : palettes::halftone256();
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            const QRgb want = source.pixel(x, y), got = decoded.pixel(x, y);
            SCOPED_TRACE(testing::Message() << bits << " bits at " << x << "," << y);
            if (bits >= 24) {
                ASSERT_EQ(got & 0xFFFFFF, want & 0xFFFFFF);
            } else if (bits == 16) {
                // At 16 bits only the top five bits of each channel are compared.
                ASSERT_EQ(qRed(got) >> 3, qRed(want) >> 3);
                ASSERT_EQ(qGreen(got) >> 3, qGreen(want) >> 3);
                ASSERT_EQ(qBlue(got) >> 3, qBlue(want) >> 3);
            } else {
                // Because nearestIn uses a strict comparison, a tie goes to the earlier palette
                // entry.
                ASSERT_EQ(got | 0xFF000000u, nearestIn(palette, want));
            }
        }
    // The preview conversion shows what the file holds.
    const QImage preview = convertToBmpDepth(source, bits);
    // Only 16 bits is left out of the preview check.
    if (bits != 16) {
        EXPECT_EQ(preview.convertToFormat(QImage::Format_RGB32), decoded.convertToFormat(QImage::Format_RGB32));
    }
}

INSTANTIATE_TEST_SUITE_P(AllDepths, BmpDepth, ::testing::Values(1, 4, 8, 16, 24, 32));

TEST(BmpWriter, TwentyFourBitInputGivesTheSameFile)
{
    const QImage source = testimages::screenLike(19, 7);
    // Input already in 24-bit BGR order must produce byte-identical output.
    EXPECT_EQ(encodeBmp(source.convertToFormat(QImage::Format_BGR888), 24), encodeBmp(source, 24));
}

TEST(BmpWriter, RefusesEmptyPicturesAndUnknownDepths)
{
    EXPECT_THROW(encodeBmp(QImage(), 24), EncodeError);
    // 12 is not one of the depths the writer accepts.
    EXPECT_THROW(encodeBmp(testimages::screenLike(4, 4), 12), EncodeError);
}
