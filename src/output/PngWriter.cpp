/*
 * Encodes a 24-bit RGB PNG. planRows lays out every row, either plain or in the seven Adam7
 * passes, at a fixed offset in one filtered buffer. Worker threads claim runs of 128 rows and
 * filter them into that buffer. The buffer is then zlib-compressed and wrapped in the signature,
 * IHDR, tRNS, IDAT chunks of at most 1 MiB, and IEND.
 */
#include "output/PngWriter.h"

#include "output/FastDeflate.h"
#include "base/Parallel.h"
#include "output/PngFilter.h"
#include "base/WriteError.h"

#include <algorithm>
#include <atomic>
#include <vector>
#include <zlib.h>

namespace orvex {

namespace {

// One row of the filtered image data: a row of the image, or of one of the
// seven Adam7 passes.
struct RowJob {
    int y;      // source row
    int x0, dx; // source columns x0, x0 + dx, ...
    int width;  // pixels in this row
    // The row above such a row counts as all zeros for filtering.
    bool firstOfPass;
    qsizetype offset; // of its filter byte in the filtered data
};

// Offsets follow pass order, then row order, and each row takes 1 + 3 * width bytes. Without
// interlacing at width 10, row y starts at 31 * y.
std::vector<RowJob> planRows(int w, int h, bool interlace)
{
    std::vector<RowJob> jobs;
    qsizetype offset = 0;
    auto addPass = [&](int x0, int y0, int dx, int dy) {
        // An image too small for a pass adds no rows for it; a width of 3 skips the pass starting
        // at column 4.
        if (x0 >= w || y0 >= h)
            return;
        // Rounds up the column count: for w=10, x0=4, dx=8 this gives (6 + 7) / 8 = 1, which is
        // column 4 only.
        const int pw = (w - x0 + dx - 1) / dx;
        bool first = true;
        for (int y = y0; y < h; y += dy) {
            jobs.push_back({y, x0, dx, pw, first, offset});
            offset += 1 + qsizetype(pw) * 3;
            first = false;
        }
    };
    if (!interlace) {
        addPass(0, 0, 1, 1);
    } else {
        addPass(0, 0, 8, 8);
        addPass(4, 0, 8, 8);
        addPass(0, 4, 4, 8);
        addPass(2, 0, 4, 4);
        addPass(0, 2, 2, 4);
        addPass(1, 0, 2, 2);
        addPass(0, 1, 1, 2);
    }
    return jobs;
}

// RGB bytes of one (pass) row.
void extractRow(const QImage &src, const RowJob &job, std::uint8_t *out)
{
    const uchar *line = src.constScanLine(job.y);
    if (src.format() == QImage::Format_BGR888) { // B, G, R in memory
        for (int i = 0, x = job.x0; i < job.width; ++i, x += job.dx) {
            out[3 * i] = line[3 * x + 2];
            out[3 * i + 1] = line[3 * x + 1];
            out[3 * i + 2] = line[3 * x];
        }
        return;
    }
    // RGB32 and ARGB32 are read as QRgb words, and alpha is dropped.
    const QRgb *px = reinterpret_cast<const QRgb *>(line);
    for (int i = 0, x = job.x0; i < job.width; ++i, x += job.dx) {
        const QRgb c = px[x];
        out[3 * i] = std::uint8_t(c >> 16);
        out[3 * i + 1] = std::uint8_t(c >> 8);
        out[3 * i + 2] = std::uint8_t(c);
    }
}

void filterJobs(const QImage &src, const std::vector<RowJob> &jobs, std::size_t from, std::size_t to,
                std::uint8_t *filtered, int sampleStep)
{
    // The buffers are sized for a full-width row, and pass rows use a prefix of them.
    const int maxBytes = src.width() * 3;
    std::vector<std::uint8_t> cur(maxBytes), prev(maxBytes);
    PngRowFilter chooser(maxBytes, sampleStep);
    for (std::size_t i = from; i < to; ++i) {
        const RowJob &job = jobs[i];
        const int n = job.width * 3;
        // A run can start in the middle of a pass, whose previous row belongs to another run. That
        // row is extracted again here, so results do not depend on which thread ran what.
        if (job.firstOfPass)
            std::fill(prev.begin(), prev.begin() + n, 0);
        else if (i == from)
            extractRow(src, jobs[i - 1], prev.data());
        extractRow(src, job, cur.data());
        chooser.filter(cur.data(), prev.data(), n, filtered + job.offset);
        // The current row becomes the next row's prev without copying.
        std::swap(cur, prev);
    }
}

void appendChunk(QByteArray &out, const char type[4], const char *data, qsizetype size)
{
    // The length counts only the data; the CRC covers the type and the data.
    const char len[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    out.append(len, 4);
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(size + 4));
    const char c[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    out.append(c, 4);
}

void put32(char *p, std::uint32_t v)
{
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

} // namespace

QByteArray encodePng(const QImage &image, const PngOptions &options)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EncodeError("The picture is empty.");
    if (qint64(image.width()) * 3 + 1 > 0x7FFFFFFF / 2)
        throw EncodeError("The picture is too large for a PNG file.");
    QImage src = image;
    // Any format that extractRow cannot read directly is converted to RGB32.
    if (src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32 &&
        src.format() != QImage::Format_BGR888)
        src = src.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();

    const std::vector<RowJob> jobs = planRows(w, h, options.interlace);
    // jobs is not empty because w and h are positive, so the first pass has rows. The total size
    // is the last row's end.
    const qsizetype filteredSize = jobs.back().offset + 1 + qsizetype(jobs.back().width) * 3;
    std::vector<std::uint8_t> filtered(static_cast<std::size_t>(filteredSize));

    // The fast levels spend less on choosing filters too.
    const int level = std::clamp(options.compression, 0, 9);
    // Levels 0..5 use step 4, and levels 6..9 use step 2.
    const int sampleStep = level <= 5 ? 4 : 2;
    // Runs of rows of a fixed length go to whichever core is free, and the
    // filter choice starts afresh at each run, so the file does not depend
    // on the number of cores.
    constexpr std::size_t kRun = 128;
    // For example, 1000 rows make 8 runs, the last with 104 rows.
    const std::size_t runs = (jobs.size() + kRun - 1) / kRun;
    std::atomic<std::size_t> next{0};
    // There are no more threads than runs.
    runParts(int(std::min<std::size_t>(std::size_t(workerThreads(options.threads)), runs)), [&](int) {
        for (std::size_t r; (r = next.fetch_add(1)) < runs;)
            filterJobs(src, jobs, r * kRun, std::min(jobs.size(), (r + 1) * kRun), filtered.data(), sampleStep);
    });

    const QByteArray z = fastZlibCompress(reinterpret_cast<const char *>(filtered.data()), filteredSize, level,
                                          options.threads);

    QByteArray out;
    out.reserve(z.size() + 1024);
    out.append("\x89PNG\r\n\x1a\n", 8);
    char ihdr[13];
    put32(ihdr, std::uint32_t(w));
    put32(ihdr + 4, std::uint32_t(h));
    ihdr[8] = 8;  // bits per sample
    ihdr[9] = 2;  // RGB
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // adaptive filtering
    // Method 1 is Adam7, matching the rows planned above.
    ihdr[12] = options.interlace ? 1 : 0;
    appendChunk(out, "IHDR", ihdr, 13);
    const std::uint32_t t = options.transparent;
    // For RGB, tRNS holds three 16-bit samples R, G, B. The colour is 0x00BBGGRR, so red comes
    // from the low byte: 0x0000FF gives 00 FF 00 00 00 00.
    const char trns[6] = {0, char(t & 0xFF), 0, char((t >> 8) & 0xFF), 0, char((t >> 16) & 0xFF)};
    appendChunk(out, "tRNS", trns, 6);
    constexpr qsizetype kIdatMax = 1 << 20;
    // A decoder concatenates the IDAT data, so the split points do not matter.
    for (qsizetype pos = 0; pos < z.size(); pos += kIdatMax)
        appendChunk(out, "IDAT", z.constData() + pos, std::min(kIdatMax, z.size() - pos));
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace orvex
