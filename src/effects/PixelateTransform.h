#pragma once

#include <QImage>
#include <QVector>

namespace orvex {

// Block sizes the Pixelate dialog offers; 12 unless the user chose another.
constexpr int kPixelateBlockMin = 2;
constexpr int kPixelateBlockMax = 64;
constexpr int kPixelateBlockDefault = 12;

// Where the blocks of one axis start, for a run of `length` pixels cut into
// blocks of `n`, plus `length` as the end of the last block.  The grid
// starts at pixel 0; a remainder shorter than a block joins the last whole
// block, so that every block is at least n pixels long (or the whole run,
// when it is shorter than n).  A sliver of one or two pixels would otherwise
// keep its pixels almost or exactly as they were.
QVector<int> pixelateBlockEdges(int length, int n);

// Pixelate: every block of `source` is replaced in `target` by the mean of
// its blue, green and red bytes, rounded to the nearest; the fourth byte of
// each pixel is left as it was.  The mean is taken over every pixel of the
// block that exists in `source` (the work area, cut to the picture), not
// only over those inside the selection's shape: pixels just outside the
// shape may colour a block at its edge, but no pixel inside it keeps its
// own value unless its whole block already had that colour.  Only the rows
// [y0, y1) of `target` are written; `source` and `target` have the same size
// and may be the same image when all rows are done at once.
void PixelateRows(const QImage &source, QImage &target, int n, int y0 = 0, int y1 = -1);

// The whole picture in place.
void PixelateTransform(QImage &bitmap, int n);

} // namespace orvex
