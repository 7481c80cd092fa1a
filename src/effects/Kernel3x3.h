#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace orvex {

// Nine coefficients, divisor and offset.  k0..k2 weight the row below the
// pixel (left, middle, right), k3..k5 its own row, k6..k8 the row above.
struct Kernel3x3 {
    std::array<int, 9> k{};
    int Divisor = 1;
    int Offset = 0;
};

enum class KernelFamily { Relief, Sharpness, Smooth };

// The kernels of the three filter dialogs by item index (out-of-range items
// count as item 0), and the captions of those items.
Kernel3x3 kernelFor(KernelFamily family, int item);
int kernelItemCount(KernelFamily family);
QStringList kernelCaptions(KernelFamily family);

// sum of neighbour i x k_i, divided by the divisor truncating toward zero,
// plus the offset; above 255 gives 254, below 0 gives 0.
quint8 ConvolvePixel(const std::array<quint8, 9> &neighbours, const Kernel3x3 &kernel);

// `destination` becomes a copy of `source` in which every pixel that is not
// on the outer rows and columns is filtered, each of blue, green and red from
// the unfiltered source.  The fourth byte and the border keep their values.
void ApplyKernel(const QImage &source, QImage &destination, const Kernel3x3 &kernel);

// The same for the rows [y0, y1) only, into a destination that already is a
// copy of the source (one band of the progress bar).
void ApplyKernelRows(const QImage &source, QImage &destination, const Kernel3x3 &kernel, int y0, int y1);

} // namespace orvex
