/*
 * Builds a palette for a picture in two stages. ColourHistogram gathers, in parallel row bands,
 * per-cell pixel counts and colour sums on a 32 x 32 x 32 grid plus an exact colour list capped by
 * a hash table, then merges the bands. quantize returns the exact colours when they fit; otherwise
 * WuQuantizer turns the cell sums into cumulative sums, cuts the colour cube into boxes of least
 * squared error and takes each box's mean, and refine moves those means by k-means over the cells.
 * Fixed colours sit at the front and never move.
 */
#include "output/ColourQuantizer.h"

#include "base/Parallel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace orvex {

// Cell sums of the grid: the quantizer's raw material.
struct ColourHistogram::Moments {
    // Index 0 on each axis stays zero, so cumulative and box sums can read the cell below a lower
    // bound without a bounds check.
    static constexpr int N = 33; // cells 1..32 per axis; 0 is the border the cumulative sums need
    static constexpr int N3 = N * N * N;
    static int idx(int r, int g, int b) { return (r * N + g) * N + b; }
    // Per cell: pixel count, summed red, green and blue, and summed squared channel values for the
    // variance.
    std::vector<std::int64_t> wt = std::vector<std::int64_t>(N3, 0), mr = wt, mg = wt, mb = wt;
    std::vector<double> m2 = std::vector<double>(N3, 0.0);
};

namespace {

// The exact colours of a picture, kept only up to a limit: open addressing
// on colour + 1 (0 marks a free slot).
class ExactColours {
public:
    // Capacity is the power of two at or above 2 * limit + 2, at least 16: a limit of 256 gives
    // 2^ceil(log2 514) = 1024. At most limit keys are stored, so a free slot always remains and
    // probing ends.
    explicit ExactColours(int limit)
        : m_limit(limit),
          m_capacity(std::size_t(1) << std::max(4, int(std::ceil(std::log2(double(std::max(1, limit)) * 2 + 2))))),
          m_keys(m_capacity, 0), m_counts(m_capacity, 0)
    {}

    bool overflow() const { return m_overflow; }

    void add(std::uint32_t colour, std::uint32_t n)
    {
        const std::uint32_t key = colour + 1;
        // Masking works because the capacity is a power of two; collisions step linearly to the
        // next slot.
        std::size_t s = (key * 2654435761u) & (m_capacity - 1);
        while (m_keys[s] != 0 && m_keys[s] != key)
            s = (s + 1) & (m_capacity - 1);
        if (m_keys[s] == 0) {
            // The count passes the limit before the key is stored, so at overflow the table holds
            // exactly limit colours.
            if (++m_distinct > m_limit) {
                m_overflow = true;
                return;
            }
            m_keys[s] = key;
        }
        m_counts[s] += n;
    }

    void addAll(const ExactColours &other)
    {
        m_overflow |= other.m_overflow;
        // Stops once either table has overflowed, since the list will not be used.
        for (std::size_t i = 0; i < other.m_capacity && !m_overflow; ++i)
            if (other.m_keys[i])
                add(other.m_keys[i] - 1, other.m_counts[i]);
    }

    std::vector<ColourCount> list() const
    {
        std::vector<ColourCount> out;
        // Entries come out in slot order, not in order of first appearance.
        for (std::size_t i = 0; i < m_capacity; ++i)
            if (m_keys[i])
                out.push_back({m_keys[i] - 1, m_counts[i]});
        return out;
    }

private:
    int m_limit;
    std::size_t m_capacity;
    std::vector<std::uint32_t> m_keys, m_counts;
    int m_distinct = 0;
    bool m_overflow = false;
};

void addRows(ColourHistogram::Moments &m, ExactColours &exact, const QRgb *const *rows, std::size_t count, int width,
             qint64 skip)
{
    for (std::size_t y = 0; y < count; ++y) {
        const QRgb *row = rows[y];
        int x = 0;
        while (x < width) {
            // Screens are made of runs: one update per run.
            const std::uint32_t c = row[x] & 0xFFFFFF;
            int end = x + 1;
            // A whole run of one colour is counted at once and skipped whole when it is the skip
            // colour; a negative skip never equals a 24-bit colour.
            while (end < width && (row[end] & 0xFFFFFF) == c)
                ++end;
            const std::int64_t n = end - x;
            x = end;
            if (qint64(c) == skip)
                continue;
            const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            // The top five bits of each channel pick the cell, one past the border: 0x80FF10 lands
            // in cell (17, 32, 3).
            const int i = ColourHistogram::Moments::idx((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
            m.wt[i] += n;
            m.mr[i] += n * r;
            m.mg[i] += n * g;
            m.mb[i] += n * b;
            m.m2[i] += double(n) * double(r * r + g * g + b * b);
            if (!exact.overflow())
                exact.add(c, std::uint32_t(n));
        }
    }
}

} // namespace

ColourHistogram::ColourHistogram(const std::vector<const QRgb *> &rows, int width, qint64 skip, int exactLimit,
                                 int threads)
    : m_moments(std::make_unique<Moments>())
{
    // At most one part per 64 rows, capped by the worker threads: 1080 rows with 8 threads give
    // min(8, 16) = 8 parts of 135 rows.
    const int parts = std::max(1, std::min(workerThreads(threads), int(rows.size() / 64)));
    std::vector<std::unique_ptr<Moments>> moments(static_cast<std::size_t>(parts));
    std::vector<std::unique_ptr<ExactColours>> exact(static_cast<std::size_t>(parts));
    const std::size_t per = (rows.size() + std::size_t(parts) - 1) / std::size_t(parts);
    runParts(parts, [&](int p) {
        const std::size_t from = std::min(rows.size(), per * std::size_t(p));
        const std::size_t to = std::min(rows.size(), from + per);
        // Part 0 adds straight into m_moments, so only parts 1 and up need their own grid and the
        // merge below starts at 1.
        moments[std::size_t(p)] = p == 0 ? nullptr : std::make_unique<Moments>();
        exact[std::size_t(p)] = std::make_unique<ExactColours>(exactLimit);
        addRows(p == 0 ? *m_moments : *moments[std::size_t(p)], *exact[std::size_t(p)], rows.data() + from, to - from,
                width, skip);
    });
    Moments &m = *m_moments;
    for (int p = 1; p < parts; ++p) {
        const Moments &o = *moments[std::size_t(p)];
        for (int i = 0; i < Moments::N3; ++i) {
            m.wt[i] += o.wt[i];
            m.mr[i] += o.mr[i];
            m.mg[i] += o.mg[i];
            m.mb[i] += o.mb[i];
            m.m2[i] += o.m2[i];
        }
        // All exact tables merge into the first; an overflow in any part makes the whole list
        // unavailable.
        exact[0]->addAll(*exact[std::size_t(p)]);
    }
    m_exactOverflow = exact[0]->overflow();
    if (!m_exactOverflow)
        m_exact = exact[0]->list();
}

ColourHistogram::~ColourHistogram() = default;

namespace {

// Xiaolin Wu's colour quantizer (Graphics Gems II): moments of the colours
// in a 32 x 32 x 32 grid, boxes cut where the variance drops most.
class WuQuantizer {
public:
    // Copies the sums because accumulate rewrites them in place.
    explicit WuQuantizer(const ColourHistogram::Moments &m) : wt(m.wt), mr(m.mr), mg(m.mg), mb(m.mb), m2(m.m2)
    {
        accumulate();
    }

    Palette run(int maxColours)
    {
        std::vector<Box> boxes(std::size_t(std::max(1, maxColours)));
        std::vector<double> vv(boxes.size(), 0.0);
        // The first box is the whole cube, (0, 32] on each axis.
        boxes[0] = {0, 32, 0, 32, 0, 32, 0};
        int count = 1;
        int next = 0;
        for (int i = 1; i < maxColours; ++i) {
            // Splits the box with the highest variance so far; the upper half goes into slot i and
            // the lower half stays in slot next.
            if (cut(boxes[next], boxes[i])) {
                // A one-cell box cannot be cut again, so it scores zero and is not chosen again.
                vv[next] = boxes[next].vol > 1 ? variance(boxes[next]) : 0.0;
                vv[i] = boxes[i].vol > 1 ? variance(boxes[i]) : 0.0;
                count = i + 1;
            } else {
                vv[next] = 0.0;
                // An uncuttable box gets variance zero and slot i is retried with the next
                // candidate; when every score is zero the loop ends below.
                --i;
            }
            next = 0;
            double best = vv[0];
            for (int k = 1; k <= i; ++k)
                if (vv[k] > best) {
                    best = vv[k];
                    next = k;
                }
            if (best <= 0.0)
                break;
        }
        Palette out;
        // A box with no pixels adds no colour, so the palette can be shorter than maxColours.
        for (int i = 0; i < count; ++i) {
            const std::int64_t w = vol(boxes[i], wt);
            if (w <= 0)
                continue;
            // Rounded mean: a sum of 1000 over 3 pixels gives (1000 + 1) / 3 = 333.
            auto mean = [w](std::int64_t s) { return int((s + w / 2) / w); };
            out.push_back(qRgb(mean(vol(boxes[i], mr)), mean(vol(boxes[i], mg)), mean(vol(boxes[i], mb))));
        }
        return out;
    }

private:
    static constexpr int N = 33;
    static constexpr int N3 = N * N * N;
    static int idx(int r, int g, int b) { return (r * N + g) * N + b; }

    struct Box {
        int r0, r1, g0, g1, b0, b1; // lower bounds exclusive
        int vol;
    };
    enum Dir { Red, Green, Blue };

    std::vector<std::int64_t> wt, mr, mg, mb;
    std::vector<double> m2;

    // Turns cell values into 3-D prefix sums: afterwards entry (r, g, b) holds the total over all
    // cells with each coordinate at or below it. lw runs along blue, aw[b] collects those line
    // sums over green, and adding the entry at r - 1 completes red.
    void accumulate()
    {
        for (int r = 1; r < N; ++r) {
            std::int64_t aw[N] = {}, ar[N] = {}, ag[N] = {}, ab[N] = {};
            double a2[N] = {};
            for (int g = 1; g < N; ++g) {
                std::int64_t lw = 0, lr = 0, lg = 0, lb = 0;
                double l2 = 0;
                for (int b = 1; b < N; ++b) {
                    const int i = idx(r, g, b), up = idx(r - 1, g, b);
                    lw += wt[i];
                    lr += mr[i];
                    lg += mg[i];
                    lb += mb[i];
                    l2 += m2[i];
                    aw[b] += lw;
                    ar[b] += lr;
                    ag[b] += lg;
                    ab[b] += lb;
                    a2[b] += l2;
                    wt[i] = wt[up] + aw[b];
                    mr[i] = mr[up] + ar[b];
                    mg[i] = mg[up] + ag[b];
                    mb[i] = mb[up] + ab[b];
                    m2[i] = m2[up] + a2[b];
                }
            }
        }
    }

    // Inclusion-exclusion over the eight corners gives the sum over (r0, r1] x (g0, g1] x (b0,
    // b1].
    template <typename T>
    static T vol(const Box &c, const std::vector<T> &m)
    {
        return m[idx(c.r1, c.g1, c.b1)] - m[idx(c.r1, c.g1, c.b0)] - m[idx(c.r1, c.g0, c.b1)] +
               m[idx(c.r1, c.g0, c.b0)] - m[idx(c.r0, c.g1, c.b1)] + m[idx(c.r0, c.g1, c.b0)] +
               m[idx(c.r0, c.g0, c.b1)] - m[idx(c.r0, c.g0, c.b0)];
    }

    // The corner terms at the box's lower bound in direction d; adding top at position pos gives
    // the sum over the part of the box from that bound up to pos.
    static std::int64_t bottom(const Box &c, Dir d, const std::vector<std::int64_t> &m)
    {
        switch (d) {
        case Red:
            return -m[idx(c.r0, c.g1, c.b1)] + m[idx(c.r0, c.g1, c.b0)] + m[idx(c.r0, c.g0, c.b1)] -
                   m[idx(c.r0, c.g0, c.b0)];
        case Green:
            return -m[idx(c.r1, c.g0, c.b1)] + m[idx(c.r1, c.g0, c.b0)] + m[idx(c.r0, c.g0, c.b1)] -
                   m[idx(c.r0, c.g0, c.b0)];
        default:
            return -m[idx(c.r1, c.g1, c.b0)] + m[idx(c.r1, c.g0, c.b0)] + m[idx(c.r0, c.g1, c.b0)] -
                   m[idx(c.r0, c.g0, c.b0)];
        }
    }

    static std::int64_t top(const Box &c, Dir d, int pos, const std::vector<std::int64_t> &m)
    {
        switch (d) {
        case Red:
            return m[idx(pos, c.g1, c.b1)] - m[idx(pos, c.g1, c.b0)] - m[idx(pos, c.g0, c.b1)] +
                   m[idx(pos, c.g0, c.b0)];
        case Green:
            return m[idx(c.r1, pos, c.b1)] - m[idx(c.r1, pos, c.b0)] - m[idx(c.r0, pos, c.b1)] +
                   m[idx(c.r0, pos, c.b0)];
        default:
            return m[idx(c.r1, c.g1, pos)] - m[idx(c.r1, c.g0, pos)] - m[idx(c.r0, c.g1, pos)] +
                   m[idx(c.r0, c.g0, pos)];
        }
    }

    // Sum of squares minus squared sum over weight: the box's total squared distance from its mean
    // colour, weighted by pixels.
    double variance(const Box &c) const
    {
        const double dr = double(vol(c, mr)), dg = double(vol(c, mg)), db = double(vol(c, mb));
        const double w = double(vol(c, wt));
        return vol(c, m2) - (dr * dr + dg * dg + db * db) / w;
    }

    // Each cut scores |sum|² / weight of the lower part plus the same for the rest; the box's
    // squared sums are fixed, so the largest score leaves the least squared error. Positions with
    // an empty side are skipped, and cutAt stays -1 when none remains.
    double maximize(const Box &c, Dir d, int first, int last, int &cutAt, std::int64_t wr, std::int64_t wg,
                    std::int64_t wb, std::int64_t ww) const
    {
        const std::int64_t br = bottom(c, d, mr), bg = bottom(c, d, mg), bb = bottom(c, d, mb), bw = bottom(c, d, wt);
        double best = 0.0;
        cutAt = -1;
        for (int i = first; i < last; ++i) {
            std::int64_t hr = br + top(c, d, i, mr), hg = bg + top(c, d, i, mg), hb = bb + top(c, d, i, mb),
                         hw = bw + top(c, d, i, wt);
            if (hw == 0)
                continue;
            double t = (double(hr) * hr + double(hg) * hg + double(hb) * hb) / double(hw);
            hr = wr - hr;
            hg = wg - hg;
            hb = wb - hb;
            hw = ww - hw;
            if (hw == 0)
                continue;
            t += (double(hr) * hr + double(hg) * hg + double(hb) * hb) / double(hw);
            if (t > best) {
                best = t;
                cutAt = i;
            }
        }
        return best;
    }

    bool cut(Box &a, Box &b) const
    {
        const std::int64_t wr = vol(a, mr), wg = vol(a, mg), wb = vol(a, mb), ww = vol(a, wt);
        int cr, cg, cb;
        const double maxr = maximize(a, Red, a.r0 + 1, a.r1, cr, wr, wg, wb, ww);
        const double maxg = maximize(a, Green, a.g0 + 1, a.g1, cg, wr, wg, wb, ww);
        const double maxb = maximize(a, Blue, a.b0 + 1, a.b1, cb, wr, wg, wb, ww);
        Dir d;
        // Ties favour red, then green. Red wins when all three scores are zero, so a cr of -1
        // there means no axis can be cut; otherwise the winning score is positive and its position
        // is set.
        if (maxr >= maxg && maxr >= maxb) {
            d = Red;
            if (cr < 0)
                return false;
        } else if (maxg >= maxr && maxg >= maxb) {
            d = Green;
        } else {
            d = Blue;
        }
        // b takes the upper part and a shrinks to the lower part; both keep the other two ranges.
        b.r1 = a.r1;
        b.g1 = a.g1;
        b.b1 = a.b1;
        switch (d) {
        case Red:
            b.r0 = a.r1 = cr;
            b.g0 = a.g0;
            b.b0 = a.b0;
            break;
        case Green:
            b.g0 = a.g1 = cg;
            b.r0 = a.r0;
            b.b0 = a.b0;
            break;
        case Blue:
            b.b0 = a.b1 = cb;
            b.r0 = a.r0;
            b.g0 = a.g0;
            break;
        }
        // vol counts grid cells and only tells whether a box can still be cut.
        a.vol = (a.r1 - a.r0) * (a.g1 - a.g0) * (a.b1 - a.b0);
        b.vol = (b.r1 - b.r0) * (b.g1 - b.g0) * (b.b1 - b.b0);
        return true;
    }
};

// Lloyd's k-means steps over the grid cells (each one its mean colour,
// weighted by its pixels), starting from `palette`; the first `fixedCount`
// entries stay where they are.
void refine(Palette &palette, int fixedCount, const ColourHistogram::Moments &m, int passes)
{
    struct Cell {
        QRgb mean;
        double n, r, g, b;
    };
    // Only cells with pixels take part; each is assigned by its rounded mean but contributes its
    // exact sums.
    std::vector<Cell> cells;
    for (int i = 0; i < ColourHistogram::Moments::N3; ++i)
        if (m.wt[i] > 0) {
            const double n = double(m.wt[i]);
            cells.push_back({qRgb(int(m.mr[i] / n + 0.5), int(m.mg[i] / n + 0.5), int(m.mb[i] / n + 0.5)), n,
                             double(m.mr[i]), double(m.mg[i]), double(m.mb[i])});
        }
    const std::size_t k = palette.size();
    std::vector<double> sr(k), sg(k), sb(k), sw(k);
    for (int pass = 0; pass < passes; ++pass) {
        std::fill(sr.begin(), sr.end(), 0.0);
        std::fill(sg.begin(), sg.end(), 0.0);
        std::fill(sb.begin(), sb.end(), 0.0);
        std::fill(sw.begin(), sw.end(), 0.0);
        const NearestColour nearest(palette);
        // Each thread sums its share of the cells; the sums add up after.
        const int parts = std::max(1, std::min(workerThreads(), int(cells.size() / 1024)));
        std::vector<std::vector<double>> sums(std::size_t(parts), std::vector<double>(4 * k, 0.0));
        const std::size_t per = (cells.size() + std::size_t(parts) - 1) / std::size_t(parts);
        runParts(parts, [&](int p) {
            std::vector<double> &s = sums[std::size_t(p)];
            const std::size_t from = std::min(cells.size(), per * std::size_t(p));
            const std::size_t to = std::min(cells.size(), from + per);
            for (std::size_t j = from; j < to; ++j) {
                const Cell &c = cells[j];
                const std::size_t i = std::size_t(nearest.findOnce(qRed(c.mean), qGreen(c.mean), qBlue(c.mean)));
                s[4 * i] += c.r;
                s[4 * i + 1] += c.g;
                s[4 * i + 2] += c.b;
                s[4 * i + 3] += c.n;
            }
        });
        for (const std::vector<double> &s : sums)
            for (std::size_t i = 0; i < k; ++i) {
                sr[i] += s[4 * i];
                sg[i] += s[4 * i + 1];
                sb[i] += s[4 * i + 2];
                sw[i] += s[4 * i + 3];
            }
        bool moved = false;
        // Entries before fixedCount still attract cells above but keep their colour; an entry with
        // no cells keeps its colour too.
        for (std::size_t i = std::size_t(fixedCount); i < k; ++i) {
            if (sw[i] <= 0)
                continue;
            const QRgb c = qRgb(int(sr[i] / sw[i] + 0.5), int(sg[i] / sw[i] + 0.5), int(sb[i] / sw[i] + 0.5));
            moved |= (c != palette[i]);
            palette[i] = c;
        }
        // Once a pass moves no entry, the next would assign the same way.
        if (!moved)
            break;
    }
}

} // namespace

Palette quantize(const ColourHistogram &histogram, int maxColours, const Palette &fixed)
{
    // Fixed colours do not count against maxColours, so the result can hold fixed.size() plus up
    // to room colours.
    const int room = std::max(1, maxColours);
    Palette out = fixed;
    // When every distinct colour fits, each becomes an entry with full alpha, in the histogram's
    // list order.
    if (const std::vector<ColourCount> *exact = histogram.exactColours(); exact && int(exact->size()) <= room) {
        for (const ColourCount &c : *exact)
            out.push_back(qRgb(qRed(c.colour), qGreen(c.colour), qBlue(c.colour)));
        return out;
    }
    // WuQuantizer works on its own copy, so refine below still reads the plain cell sums.
    WuQuantizer wu(histogram.moments());
    const Palette found = wu.run(room);
    out.insert(out.end(), found.begin(), found.end());
    // At most three k-means passes, starting from the Wu means, with the fixed entries in front.
    refine(out, int(fixed.size()), histogram.moments(), 3);
    return out;
}

} // namespace orvex
