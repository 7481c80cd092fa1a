#pragma once

// What the fuzzers run on each input, shared with the unit test that
// replays every input a fuzzer ever failed on (fuzz/regressions/).

#include "editor/IconList.h"
#include "editor/PictureLoader.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>

namespace orvex::fuzz {

// The icon and cursor reader as its three users drive it: the capture's
// cursor, the icon list (the first rows painted, then one chosen) and the
// single-image reader, then everything decoded within the reader's budget.
inline void iconReader(const QByteArray &data)
{
    const IconSource source = readIconSource(data);
    if (std::optional<IconImage> cursor = chooseCursorImage(source)) {
        QImage capture(40, 30, QImage::Format_RGB32);
        capture.fill(0xFF336699u);
        drawIcon(capture, *cursor, QPoint(-cursor->hotSpot.x() + 20, -cursor->hotSpot.y() + 10));
    }
    const IconList list(source);
    const int rows = int(std::min<qsizetype>(list.items().size(), 6));
    for (int i = 0; i < rows; ++i) {
        if (std::optional<IconImage> img = list.image(i)) {
            QImage target(50, 50, QImage::Format_RGB32);
            target.fill(0xFF102030u);
            drawIconMasked(target, *img, QPoint(i * 7 - 20, 3 - i), i & 3);
            iconPicture(*img);
        }
    }
    readSingleIcon(source);
    readIconFileData(data);
}

// The picture loaders; the first byte chooses the format as an extension would.
inline void pictureLoader(const QByteArray &input)
{
    if (input.isEmpty())
        return;
    static const PictureFormat formats[] = {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Png,
                                            PictureFormat::Jpeg, PictureFormat::Icon};
    const PictureFormat format = formats[uchar(input[0]) % 5];
    PictureLimits limits;
    // Small enough for many runs a second, large enough for real pictures.
    limits.maxPixels = 4 * 1024 * 1024;
    limits.maxFileBytes = 1 << 20;
    const PictureLoad load = decodePicture(input.mid(1), format, limits);
    if (load.loaded() && load.picture.width() * qint64(load.picture.height()) > limits.maxPixels)
        __builtin_trap(); // the limit was not kept
    if (load.outcome == PictureLoad::Outcome::ChooseIcon) {
        const IconList list(load.iconSource);
        if (!list.items().isEmpty())
            list.image(0);
    }
}

} // namespace orvex::fuzz
