#include "Decoders.h"
#include "TestImages.h"

#include "output/JpegCodec.h"
#include "base/Parallel.h"
#include "base/WriteError.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

using namespace orvex;

namespace {

QImage photoLike()
{
    QImage img(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = qRgb(x * 255 / 159, (x + y) * 255 / 278, 255 - y * 2);
    }
    QPainter p(&img);
    p.setBrush(QColor(240, 240, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(40, 30, 60, 50);
    return img;
}

// Start-of-frame markers: C0 baseline, C2 progressive.
bool hasMarker(const QByteArray &jpeg, std::uint8_t marker)
{
    return jpeg.contains(QByteArray("\xFF") + char(marker));
}

// Horizontal and vertical sampling factors (0xHV) of the components, from
// the baseline frame header.
std::vector<int> samplingFactors(const QByteArray &jpeg)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0 || sof + 10 > jpeg.size())
        return {};
    const int components = std::uint8_t(jpeg[sof + 9]);
    std::vector<int> out;
    for (int i = 0; i < components && sof + 12 + 3 * i <= jpeg.size(); ++i)
        out.push_back(std::uint8_t(jpeg[sof + 11 + 3 * i]));
    return out;
}

// Coloured one-pixel lines, as small coloured text has them.
QImage colouredLines()
{
    QImage img(96, 64, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 200));
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, x % 3 ? qRgb(0, 220, 0) : qRgb(230, 20, 20));
    return img;
}

} // namespace

TEST(JpegWriter, HighQualitiesKeepTheColourOfEveryPixel)
{
    const QImage source = colouredLines();
    const struct {
        int quality;
        std::vector<int> factors;
    } cases[] = {
        {50, {0x22, 0x11, 0x11}}, {89, {0x22, 0x11, 0x11}}, {90, {0x11, 0x11, 0x11}}, {100, {0x11, 0x11, 0x11}}};
    for (const auto &c : cases) {
        const QByteArray jpeg = encodeJpeg(source, c.quality);
        EXPECT_EQ(samplingFactors(jpeg), c.factors) << "quality " << c.quality;
        EXPECT_FALSE(hasMarker(jpeg, 0xC2)) << "quality " << c.quality; // still baseline
    }
    // Half-resolution colour cannot hold lines one pixel apart.
    EXPECT_GT(testdecode::psnr(source, decodeJpeg(encodeJpeg(source, 100))), 40.0);
}

TEST(JpegWriter, BaselineColourFileThatLibjpegAndQtDecode)
{
    const QImage source = photoLike();
    const QByteArray jpeg = encodeJpeg(source, 90);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_TRUE(hasMarker(jpeg, 0xC0));
    EXPECT_FALSE(hasMarker(jpeg, 0xC2));
    const QImage viaLibjpeg = decodeJpeg(jpeg);
    const QImage viaQt = QImage::fromData(jpeg, "JPG");
    ASSERT_EQ(viaLibjpeg.size(), source.size());
    ASSERT_EQ(viaQt.size(), source.size());
    EXPECT_FALSE(viaQt.isGrayscale());
    EXPECT_GT(testdecode::psnr(source, viaLibjpeg), 30.0);
    EXPECT_GT(testdecode::psnr(source, viaQt), 30.0);
}

TEST(JpegWriter, FidelityFollowsTheQuality)
{
    const QImage source = photoLike();
    double last = 0;
    qsizetype lastSize = 0;
    for (int quality : {1, 10, 50, 90, 100}) {
        const QByteArray jpeg = encodeJpeg(source, quality);
        const double p = testdecode::psnr(source, decodeJpeg(jpeg));
        EXPECT_GT(p, last) << "quality " << quality;
        EXPECT_GT(jpeg.size(), lastSize) << "quality " << quality;
        last = p;
        lastSize = jpeg.size();
    }
    EXPECT_GT(last, 32.0);
}

TEST(JpegWriter, QualityZeroEncodesAsOneAndTwentyFourBitInputWorks)
{
    const QImage source = photoLike();
    EXPECT_EQ(encodeJpeg(source, 0), encodeJpeg(source, 1));
    EXPECT_EQ(encodeJpeg(source, 250), encodeJpeg(source, 100));
    EXPECT_EQ(encodeJpeg(source.convertToFormat(QImage::Format_BGR888), 75), encodeJpeg(source, 75));
}

TEST(JpegWriter, EmptyPictureAndBadDataFailCleanly)
{
    EXPECT_THROW(encodeJpeg(QImage(), 90), EncodeError);
    EXPECT_TRUE(decodeJpeg(QByteArray("not a jpeg")).isNull());
    const QByteArray cut = encodeJpeg(photoLike(), 90).left(100);
    EXPECT_TRUE(decodeJpeg(cut).isNull() || decodeJpeg(cut).size() == QSize(160, 120));
}

namespace {

bool hasRestartMarkers(const QByteArray &jpeg)
{
    return hasMarker(jpeg, 0xDD); // DRI: the restart interval
}

} // namespace

// Large pictures are coded in stripes on several threads. Whatever the number
// of threads, the file must be the very bytes one libjpeg run with a restart
// marker after every row of blocks writes, decode without a warning, and give
// the pixels of a file coded without restart markers.
TEST(JpegWriter, StripesJoinIntoTheStreamOfOneRun)
{
    const struct {
        int w, h, quality;
    } cases[] = {
        {300, 250, 90},  // 4:4:4, 8-row blocks
        {300, 250, 75},  // 4:2:0, 16-row blocks
        {301, 229, 90},  // width not a multiple of 8, odd height
        {301, 229, 50},  // width not a multiple of 16
        {8200, 9, 90},   // two rows of blocks, the last one pixel high
        {4100, 17, 75},  // the same at 4:2:0
        {3, 30000, 75},  // three pixels wide
        {257, 1031, 100} // more rows of blocks than restart marker numbers
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " quality " << c.quality);
        ASSERT_GE(qint64(c.w) * c.h, kJpegStripePixels);
        const QImage source = testimages::screenLike(c.w, c.h, std::uint32_t(c.w + c.h));
        const bool full = c.quality >= kFullColourQuality;
        const QByteArray reference = testdecode::referenceJpeg(source, c.quality, full, true);
        ASSERT_FALSE(reference.isEmpty());
        for (int threads : {1, 2, 3, 8})
            EXPECT_EQ(encodeJpeg(source, c.quality, threads), reference) << threads << " threads";

        const QByteArray jpeg = encodeJpeg(source, c.quality);
        const auto decoded = testdecode::decodeJpeg(jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->warnings, 0);
        EXPECT_FALSE(decoded->progressive);
        EXPECT_EQ(decoded->restartInterval, unsigned((c.w + (full ? 7 : 15)) / (full ? 8 : 16)));
        const auto plain = testdecode::decodeJpeg(testdecode::referenceJpeg(source, c.quality, full, false));
        ASSERT_TRUE(plain);
        EXPECT_EQ(decoded->image, plain->image);
        const QImage viaQt = QImage::fromData(jpeg, "JPG");
        ASSERT_EQ(viaQt.size(), source.size());
        // Qt may upsample the colour its own way, but reads the same blocks.
        EXPECT_GT(testdecode::psnr(decoded->image, viaQt), 30.0);
    }
}

TEST(JpegWriter, SmallPicturesHaveNoRestartMarkers)
{
    const struct {
        int w, h, quality;
    } cases[] = {{160, 120, 90}, {160, 120, 75}, {65500, 1, 90}, {1, 1, 50}, {255, 256, 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " quality " << c.quality);
        ASSERT_LT(qint64(c.w) * c.h, kJpegStripePixels);
        const QImage source = testimages::screenLike(c.w, c.h);
        const QByteArray jpeg = encodeJpeg(source, c.quality, 4);
        EXPECT_FALSE(hasRestartMarkers(jpeg));
        EXPECT_EQ(jpeg, testdecode::referenceJpeg(source, c.quality, c.quality >= kFullColourQuality, false));
        const auto decoded = testdecode::decodeJpeg(jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->warnings, 0);
        EXPECT_EQ(decoded->image.size(), source.size());
    }
}

// Writers run while other work keeps the cores busy: several encodes at once
// must each give the file a lone encode gives.
TEST(JpegWriter, EncodesRunningSideBySideGiveTheSameFiles)
{
    const QImage a = testimages::screenLike(640, 480, 3), b = testimages::screenLike(333, 777, 4);
    const QByteArray expectA = encodeJpeg(a, 90), expectB = encodeJpeg(b, 60);
    std::vector<QByteArray> got(6);
    runParts(6, [&](int i) { got[std::size_t(i)] = i % 2 ? encodeJpeg(b, 60) : encodeJpeg(a, 90); });
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], i % 2 ? expectB : expectA) << "encode " << i;
}
