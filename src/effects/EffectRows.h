#pragma once

#include <QImage>

#include <functional>

namespace orvex {

// Every effect works on 32-bit pixels (bytes blue, green, red, fourth byte in
// memory).  Images of another depth are converted to Format_RGB32 first.
void ensureEffectFormat(QImage &image);

// Writable rows of an image for the threads of one effect.  QImage::scanLine
// may detach and counts detaches, neither of which is safe from several
// threads; this detaches once on the calling thread and hands out plain
// pointers.
class RowAccess {
public:
    explicit RowAccess(QImage &image) : bits_(image.bits()), bytesPerLine_(image.bytesPerLine()) {}
    uchar *operator[](int y) const { return bits_ + qsizetype(y) * bytesPerLine_; }

private:
    uchar *bits_;
    qsizetype bytesPerLine_;
};

// Runs fn(first, end) over consecutive bands of the rows [y0, y1), on up to
// one thread per core when there is enough work to pay for the threads.
// Each effect computes every output row from input it does not write, so
// the bands may run in any order and the result is the same as one pass.
// An exception thrown in any band reaches the caller once all bands ended.
void forEachRowBand(int y0, int y1, qint64 pixelsPerRow, const std::function<void(int, int)> &fn);

// Maps the blue, green and red byte of every pixel of the rows [y0, y1)
// through its own 256-entry table, keeping the fourth byte.
void mapChannels(QImage &bitmap, const quint8 *blue, const quint8 *green, const quint8 *red, int y0, int y1);

} // namespace orvex
