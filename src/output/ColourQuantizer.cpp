#include "output/ColourQuantizer.h"

#include <algorithm>
#include <cmath>

namespace orvex {

std::vector<ColourCount> countColours(const std::vector<const QRgb *> &rows, int width, qint64 skip)
{
    // Open addressing on colour + 1 (0 marks a free slot); runs of one
    // colour, the common case on screens, cost one lookup.
    std::size_t capacity = 1 << 16;
    std::vector<std::uint32_t> keys(capacity, 0), counts(capacity, 0);
    std::size_t used = 0;
    auto slotOf = [&](std::uint32_t key) {
        std::size_t mask = capacity - 1;
        std::size_t s = (key * 2654435761u) & mask;
        while (keys[s] != 0 && keys[s] != key)
            s = (s + 1) & mask;
        return s;
    };
    auto add = [&](std::uint32_t colour, std::uint32_t n) {
        const std::uint32_t key = colour + 1;
        std::size_t s = slotOf(key);
        if (keys[s] == 0) {
            if ((used + 1) * 2 > capacity) {
                std::vector<std::uint32_t> oldKeys(capacity * 2, 0), oldCounts(capacity * 2, 0);
                oldKeys.swap(keys);
                oldCounts.swap(counts);
                capacity *= 2;
                for (std::size_t i = 0; i < oldKeys.size(); ++i)
                    if (oldKeys[i]) {
                        const std::size_t t = slotOf(oldKeys[i]);
                        keys[t] = oldKeys[i];
                        counts[t] = oldCounts[i];
                    }
                s = slotOf(key);
            }
            keys[s] = key;
            ++used;
        }
        counts[s] += n;
    };
    for (const QRgb *row : rows) {
        int x = 0;
        while (x < width) {
            const std::uint32_t c = row[x] & 0xFFFFFF;
            int end = x + 1;
            while (end < width && (row[end] & 0xFFFFFF) == c)
                ++end;
            if (qint64(c) != skip)
                add(c, std::uint32_t(end - x));
            x = end;
        }
    }
    std::vector<ColourCount> out;
    out.reserve(used);
    for (std::size_t i = 0; i < capacity; ++i)
        if (keys[i])
            out.push_back({keys[i] - 1, counts[i]});
    return out;
}

namespace {

// Xiaolin Wu's colour quantizer (Graphics Gems II): moments of the colours
// in a 32 x 32 x 32 grid, boxes cut where the variance drops most.
class WuQuantizer {
public:
    explicit WuQuantizer(const std::vector<ColourCount> &colours)
        : wt(N3, 0), mr(N3, 0), mg(N3, 0), mb(N3, 0), m2(N3, 0.0)
    {
        for (const ColourCount &c : colours) {
            const int r = qRed(c.colour), g = qGreen(c.colour), b = qBlue(c.colour);
            const int i = idx((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
            const std::int64_t n = c.count;
            wt[i] += n;
            mr[i] += n * r;
            mg[i] += n * g;
            mb[i] += n * b;
            m2[i] += double(n) * double(r * r + g * g + b * b);
        }
        accumulate();
    }

    Palette run(int maxColours)
    {
        std::vector<Box> boxes(std::size_t(std::max(1, maxColours)));
        std::vector<double> vv(boxes.size(), 0.0);
        boxes[0] = {0, 32, 0, 32, 0, 32, 0};
        int count = 1;
        int next = 0;
        for (int i = 1; i < maxColours; ++i) {
            if (cut(boxes[next], boxes[i])) {
                vv[next] = boxes[next].vol > 1 ? variance(boxes[next]) : 0.0;
                vv[i] = boxes[i].vol > 1 ? variance(boxes[i]) : 0.0;
                count = i + 1;
            } else {
                vv[next] = 0.0;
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
        for (int i = 0; i < count; ++i) {
            const std::int64_t w = vol(boxes[i], wt);
            if (w <= 0)
                continue;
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

    template <typename T>
    static T vol(const Box &c, const std::vector<T> &m)
    {
        return m[idx(c.r1, c.g1, c.b1)] - m[idx(c.r1, c.g1, c.b0)] - m[idx(c.r1, c.g0, c.b1)] +
               m[idx(c.r1, c.g0, c.b0)] - m[idx(c.r0, c.g1, c.b1)] + m[idx(c.r0, c.g1, c.b0)] +
               m[idx(c.r0, c.g0, c.b1)] - m[idx(c.r0, c.g0, c.b0)];
    }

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

    double variance(const Box &c) const
    {
        const double dr = double(vol(c, mr)), dg = double(vol(c, mg)), db = double(vol(c, mb));
        const double w = double(vol(c, wt));
        return vol(c, m2) - (dr * dr + dg * dg + db * db) / w;
    }

    double maximize(const Box &c, Dir d, int first, int last, int &cutAt, std::int64_t wr, std::int64_t wg,
                     std::int64_t wb, std::int64_t ww) const
    {
        const std::int64_t br = bottom(c, d, mr), bg = bottom(c, d, mg), bb = bottom(c, d, mb),
                           bw = bottom(c, d, wt);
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
        if (maxr >= maxg && maxr >= maxb) {
            d = Red;
            if (cr < 0)
                return false;
        } else if (maxg >= maxr && maxg >= maxb) {
            d = Green;
        } else {
            d = Blue;
        }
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
        a.vol = (a.r1 - a.r0) * (a.g1 - a.g0) * (a.b1 - a.b0);
        b.vol = (b.r1 - b.r0) * (b.g1 - b.g0) * (b.b1 - b.b0);
        return true;
    }
};

// Lloyd's k-means steps over the exact colours, starting from `palette`;
// the first `fixedCount` entries stay where they are.
void refine(Palette &palette, int fixedCount, const std::vector<ColourCount> &colours, int passes)
{
    const std::size_t k = palette.size();
    std::vector<double> sr(k), sg(k), sb(k), sw(k);
    for (int pass = 0; pass < passes; ++pass) {
        std::fill(sr.begin(), sr.end(), 0.0);
        std::fill(sg.begin(), sg.end(), 0.0);
        std::fill(sb.begin(), sb.end(), 0.0);
        std::fill(sw.begin(), sw.end(), 0.0);
        NearestColour nearest(palette);
        for (const ColourCount &c : colours) {
            const int i = nearest.find(c.colour);
            const double n = c.count;
            sr[i] += n * qRed(c.colour);
            sg[i] += n * qGreen(c.colour);
            sb[i] += n * qBlue(c.colour);
            sw[i] += n;
        }
        bool moved = false;
        for (std::size_t i = std::size_t(fixedCount); i < k; ++i) {
            if (sw[i] <= 0)
                continue;
            const QRgb c = qRgb(int(sr[i] / sw[i] + 0.5), int(sg[i] / sw[i] + 0.5), int(sb[i] / sw[i] + 0.5));
            moved |= (c != palette[i]);
            palette[i] = c;
        }
        if (!moved)
            break;
    }
}

} // namespace

Palette quantize(const std::vector<ColourCount> &colours, int maxColours, const Palette &fixed)
{
    const int room = std::max(1, maxColours);
    if (int(colours.size()) <= room) {
        Palette out = fixed;
        for (const ColourCount &c : colours)
            out.push_back(qRgb(qRed(c.colour), qGreen(c.colour), qBlue(c.colour)));
        return out;
    }
    WuQuantizer wu(colours);
    Palette found = wu.run(room);
    Palette out = fixed;
    out.insert(out.end(), found.begin(), found.end());
    refine(out, int(fixed.size()), colours, 3);
    return out;
}

} // namespace orvex
