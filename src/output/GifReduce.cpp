#include "output/GifReduce.h"

#include "output/ColourQuantizer.h"
#include "base/Parallel.h"
#include "base/WriteError.h"

#include <algorithm>
#include <numeric>

namespace orvex {

namespace {

struct Tap {
    int dx, dy, weight;
};

// The error-diffusion kernels: where each pixel's error goes, in parts of
// the sum of the weights.
constexpr Tap kFloydSteinberg[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
constexpr Tap kStucki[] = {{1, 0, 8}, {2, 0, 4},  {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4},
                           {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},  {1, 2, 2}, {2, 2, 1}};
constexpr Tap kSierra[] = {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5},
                           {1, 1, 4}, {2, 1, 2}, {-1, 2, 2}, {0, 2, 3},  {1, 2, 2}};
constexpr Tap kJarvisJudiceNinke[] = {{1, 0, 7}, {2, 0, 5},  {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5},
                                      {2, 1, 3}, {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5},  {1, 2, 3}, {2, 2, 1}};
constexpr Tap kStevensonArce[] = {{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30},  {3, 1, 16}, {-2, 2, 12},
                                  {0, 2, 26}, {2, 2, 12},  {-3, 3, 5},  {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}};
constexpr Tap kBurkes[] = {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};

template <std::size_t N>
constexpr int sumOf(const Tap (&taps)[N])
{
    int s = 0;
    for (const Tap &t : taps)
        s += t.weight;
    return s;
}

template <std::size_t N>
constexpr int reachOf(const Tap (&taps)[N])
{
    int s = 0;
    for (const Tap &t : taps)
        s = std::max(s, t.dy);
    return s;
}

int quantizingColours(const GifOptions &o)
{
    return 1 << std::clamp(o.reductionBits, 3, 8);
}

// Each pixel its nearest palette colour. Transparent pixels are left at 0;
// the palette optimisation gives them their own entry.
void mapNearest(const std::vector<const QRgb *> &rows, std::size_t from, std::size_t to, int width,
                const Palette &palette, qint64 transparentColour, std::uint8_t *out)
{
    NearestColour nearest(palette);
    out += from * std::size_t(width);
    for (std::size_t y = from; y < to; ++y) {
        const QRgb *row = rows[y];
        QRgb last = ~row[0] & 0xFFFFFF;
        std::uint8_t lastIndex = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb c = row[x] & 0xFFFFFF;
            if (c != last) {
                last = c;
                lastIndex = qint64(c) == transparentColour ? 0 : std::uint8_t(nearest.find(c));
            }
            *out++ = lastIndex;
        }
    }
}

inline int divRound(int value, int divisor)
{
    return value >= 0 ? (value + divisor / 2) / divisor : -((divisor / 2 - value) / divisor);
}

// Error diffusion with the given kernel, scanning in serpentine order so
// that the error does not drift to one side. Transparent pixels take no
// error and pass none on.
template <const auto &Kernel>
void mapDithered(const std::vector<const QRgb *> &rows, std::size_t from, std::size_t to, int width,
                 const Palette &palette, qint64 transparentColour, std::uint8_t *out)
{
    constexpr int Divisor = sumOf(Kernel);
    constexpr int Rows = reachOf(Kernel) + 1;
    constexpr int Pad = 3; // widest reach of any kernel
    const int stride = (width + 2 * Pad) * 3;
    std::vector<int> buffer(std::size_t(Rows) * std::size_t(stride), 0);
    int *err[Rows];
    for (int i = 0; i < Rows; ++i)
        err[i] = buffer.data() + std::size_t(i) * std::size_t(stride);
    NearestColour nearest(palette);
    std::vector<int> pr(palette.size()), pg(palette.size()), pb(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        pr[i] = qRed(palette[i]);
        pg[i] = qGreen(palette[i]);
        pb[i] = qBlue(palette[i]);
    }
    QRgb lastColour = 0xFFFFFFFF;
    int lastIndex = 0;
    for (std::size_t y = from; y < to; ++y) {
        const QRgb *row = rows[y];
        std::uint8_t *o = out + y * std::size_t(width);
        const bool backwards = (y & 1) != 0;
        const int dir = backwards ? -1 : 1;
        for (int i = 0, x = backwards ? width - 1 : 0; i < width; ++i, x += dir) {
            const QRgb c = row[x] & 0xFFFFFF;
            if (qint64(c) == transparentColour) {
                o[x] = 0;
                continue;
            }
            const int *e = err[0] + (x + Pad) * 3;
            int r = qRed(c), g = qGreen(c), b = qBlue(c), k;
            if ((e[0] | e[1] | e[2]) == 0) {
                // No error arrives (flat areas): the exact nearest, so that
                // a colour of the palette stays itself.
                if (c != lastColour) {
                    lastColour = c;
                    lastIndex = nearest.find(r, g, b);
                }
                k = lastIndex;
            } else {
                r = std::clamp(r + divRound(e[0], Divisor), 0, 255);
                g = std::clamp(g + divRound(e[1], Divisor), 0, 255);
                b = std::clamp(b + divRound(e[2], Divisor), 0, 255);
                k = nearest.findApproximate(r, g, b);
            }
            o[x] = std::uint8_t(k);
            const int er = r - pr[std::size_t(k)], eg = g - pg[std::size_t(k)], eb = b - pb[std::size_t(k)];
            if ((er | eg | eb) == 0)
                continue;
            for (const Tap &t : Kernel) {
                int *d = err[t.dy] + (x + dir * t.dx + Pad) * 3;
                d[0] += er * t.weight;
                d[1] += eg * t.weight;
                d[2] += eb * t.weight;
            }
        }
        int *first = err[0];
        for (int i = 0; i + 1 < Rows; ++i)
            err[i] = err[i + 1];
        err[Rows - 1] = first;
        std::fill(first, first + stride, 0);
    }
}

// The picture is cut into bands of rows, one per core, each dithered on its
// own: the error that would cross from one band into the next is dropped,
// which no eye finds at the seam.
void mapDithered(DitherMode mode, const std::vector<const QRgb *> &rows, int width, const Palette &palette,
                 qint64 transparentColour, std::uint8_t *out)
{
    const int parts = std::max(1, std::min(workerThreads(), int(rows.size() / 128)));
    const std::size_t per = (rows.size() + std::size_t(parts) - 1) / std::size_t(parts);
    runParts(parts, [&](int p) {
        const std::size_t from = std::min(rows.size(), per * std::size_t(p));
        const std::size_t to = std::min(rows.size(), from + per);
        switch (mode) {
        case dmFloydSteinberg:
            return mapDithered<kFloydSteinberg>(rows, from, to, width, palette, transparentColour, out);
        case dmStucki: return mapDithered<kStucki>(rows, from, to, width, palette, transparentColour, out);
        case dmSierra: return mapDithered<kSierra>(rows, from, to, width, palette, transparentColour, out);
        case dmJaJuNI: return mapDithered<kJarvisJudiceNinke>(rows, from, to, width, palette, transparentColour, out);
        case dmSteveArche: return mapDithered<kStevensonArce>(rows, from, to, width, palette, transparentColour, out);
        case dmBurkes: return mapDithered<kBurkes>(rows, from, to, width, palette, transparentColour, out);
        case dmNearest: break;
        }
        mapNearest(rows, from, to, width, palette, transparentColour, out);
    });
}

// The colour map as the file gets it: unused colours dropped, the rest
// ordered by use, most used first. The transparent pixels (the mapping left
// them at any index) take an entry of their own; to make room for it, at
// most 255 opaque colours stay, the least used merging into their nearest.
void optimisePalette(IndexedImage &img, const Palette &mapping, const std::vector<const QRgb *> &rows,
                     qint64 transparentColour)
{
    const std::size_t w = std::size_t(img.width);
    const std::size_t n = img.pixels.size();
    std::vector<std::uint64_t> counts(mapping.size() + 1, 0); // the last one: transparent
    const int transparentSlot = int(mapping.size());
    std::vector<bool> transparent;
    if (transparentColour >= 0) {
        transparent.resize(n);
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < w; ++x)
                transparent[y * w + x] = qint64(rows[y][x] & 0xFFFFFF) == transparentColour;
    }
    auto recount = [&] {
        std::fill(counts.begin(), counts.end(), 0);
        for (std::size_t i = 0; i < n; ++i)
            ++counts[transparentColour >= 0 && transparent[i] ? std::size_t(transparentSlot) : img.pixels[i]];
    };
    recount();

    auto usedOpaque = [&] {
        std::vector<int> order;
        for (int i = 0; i < transparentSlot; ++i)
            if (counts[std::size_t(i)] > 0)
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
        return order;
    };
    std::vector<int> order = usedOpaque();
    if (transparentColour >= 0 && order.size() > 255) {
        Palette kept;
        for (std::size_t i = 0; i < 255; ++i)
            kept.push_back(mapping[std::size_t(order[i])]);
        NearestColour nearest(kept);
        std::vector<int> merge(mapping.size());
        std::iota(merge.begin(), merge.end(), 0);
        for (std::size_t i = 255; i < order.size(); ++i)
            merge[std::size_t(order[i])] = order[std::size_t(nearest.find(mapping[std::size_t(order[i])]))];
        for (std::uint8_t &p : img.pixels)
            p = std::uint8_t(merge[p]);
        recount();
        order = usedOpaque();
    }
    if (transparentColour >= 0 && counts[std::size_t(transparentSlot)] > 0) {
        order.push_back(transparentSlot);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
    }

    std::vector<std::uint8_t> remap(mapping.size() + 1, 0);
    img.palette.clear();
    img.transparentIndex = -1;
    for (int i : order) {
        remap[std::size_t(i)] = std::uint8_t(img.palette.size());
        if (i == transparentSlot) {
            img.transparentIndex = int(img.palette.size());
            img.palette.push_back(qRgb(0, 0, 0) | QRgb(transparentColour));
        } else {
            img.palette.push_back(mapping[std::size_t(i)]);
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        img.pixels[i] = transparentColour >= 0 && transparent[i] ? remap[std::size_t(transparentSlot)]
                                                                 : remap[img.pixels[i]];
}

// The grey reductions choose a grey by the pixel's brightness, as the eye
// sees it, not by plain RGB distance (which takes pure red, green and blue
// all to one grey). The picture is turned into its greys first, with the
// grey transform's weights; the palette search and the dithers then work on
// greys only. Transparent pixels become a colour that is no grey, so that
// no grey pixel can be taken for one.
constexpr QRgb kTransparentMark = 0x000001;

QImage luminanceImage(const QImage &src, qint64 transparentColour)
{
    QImage grey(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = in[x] & 0xFFFFFF;
            if (qint64(c) == transparentColour) {
                out[x] = 0xFF000000u | kTransparentMark;
                continue;
            }
            const int v = (77 * qRed(c) + 150 * qGreen(c) + 29 * qBlue(c) + 128) >> 8;
            out[x] = qRgb(v, v, v);
        }
    }
    return grey;
}

} // namespace

Palette fixedPalette(ReductionMethod method)
{
    switch (method) {
    case rmNetscape: return palettes::web216();
    case rmMonochrome: return palettes::blackWhite();
    case rmGrayScale: return palettes::grayScale256();
    case rmWindowsGray: return palettes::windowsGray();
    case rmWindows20: return palettes::windows20();
    case rmWindows256: return palettes::halftone256();
    case rmQuantize:
    case rmQuantizeWindows: break;
    }
    return {};
}

IndexedImage reduceColours(const QImage &image, const GifOptions &options)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EncodeError("The picture is empty.");
    QImage src = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                     ? image
                     : image.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    const QRgb bottomLeft = reinterpret_cast<const QRgb *>(src.constScanLine(h - 1))[0] & 0xFFFFFF;
    qint64 transparentColour = options.transparent ? qint64(bottomLeft) : -1;
    const bool byLuminance = options.reduction == rmGrayScale || options.reduction == rmWindowsGray;
    if (byLuminance) {
        src = luminanceImage(src, transparentColour);
        if (transparentColour >= 0)
            transparentColour = kTransparentMark;
    }
    std::vector<const QRgb *> rows(std::size_t(h), nullptr);
    for (int y = 0; y < h; ++y)
        rows[std::size_t(y)] = reinterpret_cast<const QRgb *>(src.constScanLine(y));

    IndexedImage out;
    out.width = w;
    out.height = h;
    out.pixels.resize(std::size_t(w) * std::size_t(h));
    Palette palette = fixedPalette(options.reduction);
    if (palette.empty()) {
        const int reserve = options.transparent ? 1 : 0;
        const int room = options.reduction == rmQuantizeWindows ? std::min(quantizingColours(options), 236 - reserve)
                                                                : std::min(quantizingColours(options), 256 - reserve);
        const ColourHistogram histogram(rows, w, transparentColour, room);
        palette = quantize(histogram, room, options.reduction == rmQuantizeWindows ? palettes::windows20() : Palette{});
        if (palette.empty())
            palette.push_back(qRgb(0, 0, 0)); // every pixel is transparent
    }

    mapDithered(options.dither, rows, w, palette, transparentColour, out.pixels.data());
    optimisePalette(out, palette, rows, transparentColour);
    // The transparent entry keeps the picture's own colour.
    if (out.transparentIndex >= 0)
        out.palette[std::size_t(out.transparentIndex)] = qRgb(0, 0, 0) | bottomLeft;
    return out;
}

QImage renderIndexed(const IndexedImage &image)
{
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    std::vector<QRgb> colours(256, qRgb(0, 0, 0));
    for (std::size_t i = 0; i < image.palette.size(); ++i)
        colours[i] = image.palette[i] | 0xFF000000u;
    if (image.transparentIndex >= 0)
        colours[std::size_t(image.transparentIndex)] = 0;
    for (int y = 0; y < image.height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        const std::uint8_t *src = image.pixels.data() + std::size_t(y) * std::size_t(image.width);
        for (int x = 0; x < image.width; ++x)
            row[x] = colours[src[x]];
    }
    return out;
}

} // namespace orvex
