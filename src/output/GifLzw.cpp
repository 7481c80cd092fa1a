#include "output/GifLzw.h"

#include "base/Parallel.h"

#include <algorithm>

namespace orvex {

namespace {

constexpr int MaxCode = 4095;

struct Bits {
    std::vector<std::uint8_t> bytes;
    std::size_t length = 0; // in bits
};

// Writes codes least significant bit first, at the width the decoder will
// read them with. The decoder defines one table entry for every code but the
// first after a clear, and widens its codes when its next free entry no
// longer fits; this class keeps the same count.
class CodeStream {
public:
    explicit CodeStream(int minCodeSize)
        : m_minCodeSize(minCodeSize), m_clear(1 << minCodeSize), m_end(m_clear + 1), m_width(minCodeSize + 1)
    {
        m_out.reserve(1 << 16);
    }

    int clearCode() const { return m_clear; }
    int endCode() const { return m_end; }
    // The entry the decoder defines after reading the next code.
    int nextEntry() const { return m_nextEntry; }
    // Codes sent since the last clear.
    int sinceClear() const { return m_count; }

    void clear()
    {
        put(m_clear);
        m_width = m_minCodeSize + 1;
        m_nextEntry = m_end + 1;
        m_count = 0;
    }

    void emit(int code)
    {
        put(code);
        if (m_count > 0 && m_nextEntry <= MaxCode) {
            ++m_nextEntry;
            if (m_nextEntry >= (1 << m_width) && m_width < 12)
                ++m_width;
        }
        ++m_count;
    }

    // Starts a piece that follows another one, which ended with a clear
    // code: the table is fresh without sending one.
    void resumeAfterClear()
    {
        m_width = m_minCodeSize + 1;
        m_nextEntry = m_end + 1;
        m_count = 0;
    }

    // The last piece ends with the end code; any other with a clear code,
    // which the next piece takes as its start.
    Bits finish(bool last)
    {
        put(last ? m_end : m_clear);
        Bits bits;
        bits.length = m_out.size() * 8 + std::size_t(m_bits);
        if (m_bits > 0)
            m_out.push_back(std::uint8_t(m_acc));
        bits.bytes = std::move(m_out);
        return bits;
    }

private:
    void put(int code)
    {
        m_acc |= std::uint64_t(code) << m_bits;
        m_bits += m_width;
        while (m_bits >= 8) {
            m_out.push_back(std::uint8_t(m_acc));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }

    int m_minCodeSize;
    int m_clear;
    int m_end;
    int m_width = 0;
    int m_nextEntry = 0;
    int m_count = 0;
    std::uint64_t m_acc = 0;
    int m_bits = 0;
    std::vector<std::uint8_t> m_out;
};

Bits lzwPiece(const std::uint8_t *pixels, std::size_t count, int minCodeSize, bool first, bool last)
{
    CodeStream out(minCodeSize);
    if (first)
        out.clear();
    else
        out.resumeAfterClear();
    if (count == 0)
        return out.finish(last);

    // (prefix code, pixel) -> code, open addressing; key 0 marks a free slot.
    constexpr std::size_t TableSize = 1 << 13;
    std::vector<std::uint32_t> keys(TableSize, 0);
    std::vector<std::uint16_t> codes(TableSize, 0);
    int next = out.endCode() + 1; // the code the encoder's next string gets

    int prefix = pixels[0];
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint8_t p = pixels[i];
        const std::uint32_t key = ((std::uint32_t(prefix) << 8) | p) + 1;
        std::size_t s = (key * 2654435761u) >> (32 - 13);
        while (keys[s] != 0 && keys[s] != key)
            s = (s + 1) & (TableSize - 1);
        if (keys[s] == key) {
            prefix = codes[s];
            continue;
        }
        out.emit(prefix);
        // Like common encoders, start afresh before the last code is taken,
        // which some old decoders mishandle.
        if (next < MaxCode) {
            keys[s] = key;
            codes[s] = std::uint16_t(next++);
        } else {
            out.clear();
            std::fill(keys.begin(), keys.end(), 0);
            next = out.endCode() + 1;
        }
        prefix = p;
    }
    out.emit(prefix);
    return out.finish(last);
}

Bits rlePiece(const std::uint8_t *pixels, std::size_t count, int minCodeSize, bool first, bool last)
{
    CodeStream out(minCodeSize);
    if (first)
        out.clear();
    else
        out.resumeAfterClear();

    // For each colour, the code of a run of each length (0: none yet); the
    // decoder's other entries are of no use here.
    std::vector<std::vector<std::uint16_t>> codeOfLength(256);
    std::vector<int> touched;

    auto reset = [&] {
        for (int p : touched)
            codeOfLength[std::size_t(p)].clear();
        touched.clear();
    };
    int prevPixel = -1, prevLength = 0; // the string of the last code sent

    auto send = [&](int code, int pixel, int length) {
        const int defined = out.nextEntry();
        const bool defines = out.sinceClear() > 0 && defined <= MaxCode;
        out.emit(code);
        if (defines) {
            // The decoder's new entry: the last string plus this one's first pixel.
            if (prevPixel == pixel) {
                auto &codes = codeOfLength[std::size_t(pixel)];
                if (codes.empty())
                    touched.push_back(pixel);
                if (int(codes.size()) <= prevLength + 1)
                    codes.resize(std::size_t(prevLength) + 2, 0);
                if (codes[std::size_t(prevLength) + 1] == 0)
                    codes[std::size_t(prevLength) + 1] = std::uint16_t(defined);
            }
        }
        prevPixel = pixel;
        prevLength = length;
        if (out.nextEntry() >= MaxCode) {
            out.clear();
            reset();
            prevPixel = -1;
            prevLength = 0;
        }
    };

    std::size_t i = 0;
    while (i < count) {
        const std::uint8_t p = pixels[i];
        std::size_t end = i + 1;
        while (end < count && pixels[end] == p)
            ++end;
        std::size_t left = end - i;
        while (left > 0) {
            int bestLength = 1, bestCode = p;
            const auto &codes = codeOfLength[p];
            for (int len = int(std::min<std::size_t>(left, codes.empty() ? 0 : codes.size() - 1)); len > 1; --len)
                if (codes[std::size_t(len)] != 0) {
                    bestLength = len;
                    bestCode = codes[std::size_t(len)];
                    break;
                }
            // The code the decoder is about to define repeats the last run
            // once more: that run plus one pixel.
            if (out.sinceClear() > 0 && prevPixel == p && std::size_t(prevLength) + 1 <= left &&
                prevLength + 1 > bestLength && out.nextEntry() < MaxCode) {
                bestLength = prevLength + 1;
                bestCode = out.nextEntry();
            }
            send(bestCode, p, bestLength);
            left -= std::size_t(bestLength);
        }
        i = end;
    }
    return out.finish(last);
}

// Appends `bits` at the bit position where `out` ends.
void appendBits(Bits &out, const Bits &bits)
{
    const int shift = int(out.length % 8);
    if (shift == 0) {
        out.bytes.resize(out.length / 8);
        out.bytes.insert(out.bytes.end(), bits.bytes.begin(), bits.bytes.end());
    } else {
        out.bytes.resize(out.length / 8 + 1);
        std::uint8_t carry = out.bytes.back();
        out.bytes.pop_back();
        for (std::uint8_t b : bits.bytes) {
            out.bytes.push_back(std::uint8_t(carry | (b << shift)));
            carry = std::uint8_t(b >> (8 - shift));
        }
        out.bytes.push_back(carry);
    }
    out.length += bits.length;
    out.bytes.resize((out.length + 7) / 8);
}

// Long pictures are cut into pieces coded at the same time, one per core;
// each piece but the last ends with a clear code, so the decoder reads one
// ordinary code stream.
template <typename Piece>
std::vector<std::uint8_t> encodeInPieces(const std::uint8_t *pixels, std::size_t count, int minCodeSize, int threads,
                                         Piece piece)
{
    constexpr std::size_t MinPiece = 1 << 18;
    const int parts = int(
        std::max<std::size_t>(1, std::min<std::size_t>(std::size_t(workerThreads(threads)), count / MinPiece)));
    std::vector<Bits> pieces(static_cast<std::size_t>(parts));
    const std::size_t per = (count + std::size_t(parts) - 1) / std::size_t(parts);
    runParts(parts, [&](int p) {
        const std::size_t from = std::min(count, per * std::size_t(p));
        const std::size_t to = std::min(count, from + per);
        pieces[std::size_t(p)] = piece(pixels + from, to - from, minCodeSize, p == 0, p == parts - 1);
    });
    for (int p = 1; p < parts; ++p)
        appendBits(pieces[0], pieces[std::size_t(p)]);
    return std::move(pieces[0].bytes);
}

} // namespace

std::vector<std::uint8_t> lzwEncode(const std::uint8_t *pixels, std::size_t count, int minCodeSize, int threads)
{
    return encodeInPieces(pixels, count, minCodeSize, threads, lzwPiece);
}

std::vector<std::uint8_t> rleEncode(const std::uint8_t *pixels, std::size_t count, int minCodeSize, int threads)
{
    return encodeInPieces(pixels, count, minCodeSize, threads, rlePiece);
}

} // namespace orvex
