#include "Decoders.h"
#include "TestImages.h"

#include "output/JpegCodec.h"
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
