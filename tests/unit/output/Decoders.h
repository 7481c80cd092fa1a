#pragma once

// Reference decoders for the writer tests: libpng and giflib read what our
// encoders wrote, independently of our code.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace testdecode {

struct PngResult {
    QImage image; // RGB32
    bool hasTrns = false;
    int trnsRed = -1, trnsGreen = -1, trnsBlue = -1;
    bool interlaced = false;
    int colourType = -1;
    int bitDepth = -1;
};
// Empty optional when libpng rejects the data.
std::optional<PngResult> decodePng(const QByteArray &data);

struct GifResult {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<QRgb> colourMap;
    int colourMapSize = 0;
    bool sortFlag = false;
    int transparentIndex = -1;
    int imageCount = 0;
    QRgb colourAt(int x, int y) const
    {
        return colourMap[indices[std::size_t(y) * std::size_t(width) + std::size_t(x)]];
    }
};
std::optional<GifResult> decodeGif(const QByteArray &data);

struct JpegResult {
    QImage image;                 // RGB32
    int warnings = 0;             // damage libjpeg read past (a wrong restart marker, ...)
    unsigned restartInterval = 0; // in blocks of 8 or 16 pixels
    bool progressive = false;
};
// Empty optional when libjpeg cannot read the data at all.
std::optional<JpegResult> decodeJpeg(const QByteArray &data);

// A baseline JPEG written by plain libjpeg in one run: the reference the
// writer's output is held against. fullColour keeps the colour of every
// pixel (4:4:4), else 4:2:0; restartEveryRow puts a restart marker after
// every row of blocks.
QByteArray referenceJpeg(const QImage &image, int quality, bool fullColour, bool restartEveryRow);

// Peak signal-to-noise ratio of b against a over the RGB channels, in dB.
double psnr(const QImage &a, const QImage &b);

} // namespace testdecode
