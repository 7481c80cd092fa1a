#include "document/EditHistory.h"

#include "base/Parallel.h"

#include <algorithm>
#include <cstring>
#include <lz4.h>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace orvex {

namespace {

// 64 pixels of 32 bits by 64 rows: small enough that a pencil stroke
// touches few of them, large enough that a 4K screen has about 2,000.
constexpr qsizetype kTileBytes = 256;
constexpr int kTileRows = 64;

using Snapshot = EditHistory::Snapshot;

bool sameLayout(const Snapshot &s, const QImage &img)
{
    return s.size == img.size() && s.format == img.format() && s.bytesPerLine == img.bytesPerLine();
}

// Width in bytes and height of the tile at (column, tile row).
qsizetype tileWidth(const Snapshot &s, int column)
{
    return std::min(kTileBytes, s.bytesPerLine - qsizetype(column) * kTileBytes);
}

int tileHeight(const Snapshot &s, int tileRow)
{
    return std::min(kTileRows, s.size.height() - tileRow * kTileRows);
}

qsizetype rawSize(const Snapshot &s, std::size_t index)
{
    const int tx = int(index % std::size_t(s.tileColumns)), ty = int(index / std::size_t(s.tileColumns));
    return tileWidth(s, tx) * tileHeight(s, ty);
}

// Tiles that no longer belong to the two newest snapshots are kept
// compressed with LZ4, whose decoder gives a whole 4K screen back within
// the time of one Undo (libdeflate packs tighter but takes three times as
// long to unpack). A tile is compressed exactly when it is shorter than its
// pixels, so no mark is needed.
QByteArray pack(const QByteArray &raw)
{
    thread_local std::vector<char> out;
    out.resize(std::size_t(LZ4_compressBound(int(raw.size()))));
    const int n = LZ4_compress_default(raw.constData(), out.data(), int(raw.size()), int(out.size()));
    if (n <= 0 || qsizetype(n) >= raw.size())
        return raw;
    return QByteArray(out.data(), qsizetype(n));
}

// The tile's pixel bytes: its own when kept as they are, else unpacked
// into `scratch`.
const char *unpacked(const QByteArray &tile, qsizetype size, std::vector<char> &scratch)
{
    if (tile.size() == size)
        return tile.constData();
    scratch.resize(std::size_t(size));
    if (LZ4_decompress_safe(tile.constData(), scratch.data(), int(tile.size()), int(size)) != int(size))
        throw std::runtime_error("undo history: a stored tile is damaged");
    return scratch.data();
}

bool tileEquals(const QByteArray &tile, const QImage &img, qsizetype x0, int y0, qsizetype w, int h,
                std::vector<char> &scratch)
{
    const char *t = unpacked(tile, w * h, scratch);
    for (int r = 0; r < h; ++r, t += w)
        if (std::memcmp(t, img.constScanLine(y0 + r) + x0, std::size_t(w)) != 0)
            return false;
    return true;
}

// Runs work(from, to) over 0 .. count - 1 cut into one part per core
// (at most four); small counts stay on the calling thread.
template <typename Work>
void inParts(std::size_t count, Work &&work)
{
    const int parts = count < 64 ? 1 : std::clamp(workerThreads(), 1, 4);
    runRanges(0, std::int64_t(count), parts,
              [&](std::int64_t from, std::int64_t to) { work(std::size_t(from), std::size_t(to)); });
}

// Writes the listed tiles of the snapshot into rows of `stride` bytes.
void writeTiles(const Snapshot &s, const std::vector<std::size_t> &which, uchar *bits, qsizetype stride)
{
    inParts(which.size(), [&](std::size_t from, std::size_t to) {
        std::vector<char> scratch;
        for (std::size_t k = from; k < to; ++k) {
            const std::size_t i = which[k];
            const int tx = int(i % std::size_t(s.tileColumns)), ty = int(i / std::size_t(s.tileColumns));
            const qsizetype x0 = qsizetype(tx) * kTileBytes, w = tileWidth(s, tx);
            const int y0 = ty * kTileRows, h = tileHeight(s, ty);
            const qsizetype fit = std::min(w, stride - x0);
            if (fit <= 0)
                continue;
            const char *t = unpacked(s.tiles[i], w * h, scratch);
            for (int r = 0; r < h; ++r, t += w)
                std::memcpy(bits + qsizetype(y0 + r) * stride + x0, t, std::size_t(fit));
        }
    });
}

// True when every row of the tile repeats its first one: a flat area, or a
// pattern of vertical stripes.
bool rowsRepeat(const QImage &img, qsizetype x0, int y0, qsizetype w, int h)
{
    const uchar *first = img.constScanLine(y0) + x0;
    for (int r = 1; r < h; ++r)
        if (std::memcmp(first, img.constScanLine(y0 + r) + x0, std::size_t(w)) != 0)
            return false;
    return true;
}

// The picture as tiles; tiles that equal the same tile of `previous` are
// shared with it rather than copied.
Snapshot makeSnapshot(const QImage &img, const Snapshot *previous)
{
    Snapshot s;
    s.size = img.size();
    s.format = img.format();
    s.bytesPerLine = img.bytesPerLine();
    s.colorTable = img.colorTable();
    s.dotsPerMeterX = img.dotsPerMeterX();
    s.dotsPerMeterY = img.dotsPerMeterY();
    s.devicePixelRatio = img.devicePixelRatio();
    if (img.isNull())
        return s;
    s.tileColumns = int((s.bytesPerLine + kTileBytes - 1) / kTileBytes);
    const int tileRows = (s.size.height() + kTileRows - 1) / kTileRows;
    s.tiles.resize(std::size_t(s.tileColumns) * std::size_t(tileRows));
    const bool comparable = previous && sameLayout(*previous, img) && !previous->tiles.empty();
    // Flat tiles of this snapshot, by their repeated row.
    std::map<QByteArray, QByteArray> flat;
    std::vector<char> scratch;
    for (int ty = 0; ty < tileRows; ++ty) {
        const int y0 = ty * kTileRows, h = tileHeight(s, ty);
        for (int tx = 0; tx < s.tileColumns; ++tx) {
            const qsizetype x0 = qsizetype(tx) * kTileBytes, w = tileWidth(s, tx);
            const std::size_t i = std::size_t(ty) * std::size_t(s.tileColumns) + std::size_t(tx);
            if (comparable && tileEquals(previous->tiles[i], img, x0, y0, w, h, scratch)) {
                s.tiles[i] = previous->tiles[i];
                continue;
            }
            if (rowsRepeat(img, x0, y0, w, h)) {
                const QByteArray row(reinterpret_cast<const char *>(img.constScanLine(y0) + x0), w);
                auto it = flat.find(row);
                if (it == flat.end())
                    it = flat.emplace(row, row.repeated(h)).first;
                else if (it->second.size() != w * h) // same row, other height (the bottom tile row)
                    it->second = row.repeated(h);
                s.tiles[i] = it->second;
                continue;
            }
            QByteArray tile(w * h, Qt::Uninitialized);
            char *t = tile.data();
            for (int r = 0; r < h; ++r, t += w)
                std::memcpy(t, img.constScanLine(y0 + r) + x0, std::size_t(w));
            s.tiles[i] = std::move(tile);
        }
    }
    return s;
}

// Whether two snapshots hold the same picture, by their shared tiles.
bool sameSnapshot(const Snapshot &a, const Snapshot &b)
{
    if (a.size != b.size || a.format != b.format || a.bytesPerLine != b.bytesPerLine || a.colorTable != b.colorTable ||
        a.dotsPerMeterX != b.dotsPerMeterX || a.dotsPerMeterY != b.dotsPerMeterY ||
        a.devicePixelRatio != b.devicePixelRatio || a.tiles.size() != b.tiles.size() || !a.whole.isNull() ||
        !b.whole.isNull())
        return false;
    for (std::size_t i = 0; i < a.tiles.size(); ++i)
        if (a.tiles[i].constData() != b.tiles[i].constData())
            return false;
    return true;
}

void copyMetadata(const Snapshot &s, QImage &img)
{
    if (!s.colorTable.isEmpty() && img.colorTable() != s.colorTable)
        img.setColorTable(s.colorTable);
    if (s.dotsPerMeterX > 0 && img.dotsPerMeterX() != s.dotsPerMeterX)
        img.setDotsPerMeterX(s.dotsPerMeterX);
    if (s.dotsPerMeterY > 0 && img.dotsPerMeterY() != s.dotsPerMeterY)
        img.setDotsPerMeterY(s.dotsPerMeterY);
    if (img.devicePixelRatio() != s.devicePixelRatio)
        img.setDevicePixelRatio(s.devicePixelRatio);
}

// Makes `img` the snapshot's picture. A picture of the same layout is
// changed in place, only in the tiles that differ; anything else is
// replaced by a new picture.
void restore(const Snapshot &s, QImage &img)
{
    if (!s.whole.isNull()) {
        img = s.whole;
        return;
    }
    if (s.tiles.empty()) {
        img = QImage();
        return;
    }
    const bool inPlace = sameLayout(s, img);
    if (!inPlace)
        img = QImage(s.size, s.format);
    std::vector<std::size_t> which;
    if (inPlace) {
        std::vector<char> differs(s.tiles.size(), 0);
        inParts(s.tiles.size(), [&](std::size_t from, std::size_t to) {
            std::vector<char> scratch;
            for (std::size_t i = from; i < to; ++i) {
                const int tx = int(i % std::size_t(s.tileColumns)), ty = int(i / std::size_t(s.tileColumns));
                differs[i] = !tileEquals(s.tiles[i], img, qsizetype(tx) * kTileBytes, ty * kTileRows, tileWidth(s, tx),
                                         tileHeight(s, ty), scratch);
            }
        });
        for (std::size_t i = 0; i < s.tiles.size(); ++i)
            if (differs[i])
                which.push_back(i);
    } else {
        which.resize(s.tiles.size());
        for (std::size_t i = 0; i < which.size(); ++i)
            which[i] = i;
    }
    // A new picture may lay out its rows with another stride than the one
    // the snapshot was taken from.
    if (!which.empty())
        writeTiles(s, which, img.bits(), img.bytesPerLine());
    copyMetadata(s, img);
}

QImage picture(const Snapshot &s)
{
    QImage img;
    restore(s, img);
    return img;
}

} // namespace

// QImage changes its cache key on every access that may write its pixels
// (bits(), scanLine(), a QPainter's begin) and on every assignment of other
// pixels, so a picture whose key is still the one noted here still equals
// the newest snapshot: a push can then share every tile, and Undo and Redo
// need to write only the tiles in which two snapshots differ instead of
// comparing the whole screen.
void EditHistory::noteSynced(const QImage &capture)
{
    m_syncKey = capture.cacheKey();
    m_synced = !capture.isNull();
}

void EditHistory::restoreInto(const Snapshot &target, const Snapshot *current, QImage &capture)
{
    if (!(current && m_synced && capture.cacheKey() == m_syncKey && target.whole.isNull() && current->whole.isNull() &&
          sameLayout(target, capture) && sameLayout(*current, capture) &&
          target.tiles.size() == current->tiles.size())) {
        restore(target, capture);
        return;
    }
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < target.tiles.size(); ++i)
        if (target.tiles[i].constData() != current->tiles[i].constData())
            which.push_back(i);
    if (!which.empty())
        writeTiles(target, which, capture.bits(), capture.bytesPerLine());
    copyMetadata(target, capture);
}

void EditHistory::cutIntoTiles(Snapshot &snapshot)
{
    if (snapshot.whole.isNull())
        return;
    const qint64 key = snapshot.whole.cacheKey();
    const Snapshot tiled = makeSnapshot(snapshot.whole, nullptr);
    // Every snapshot still holding that picture takes the same tiles.
    for (std::deque<Snapshot> *list : {&m_undo, &m_redo})
        for (Snapshot &s : *list)
            if (!s.whole.isNull() && s.whole.cacheKey() == key)
                s = tiled;
    snapshot = tiled;
}

void EditHistory::packAged()
{
    if (m_undo.size() < 3)
        return;
    const std::size_t n = m_undo.size();
    const Snapshot &aged = m_undo[n - 3], &before = m_undo[n - 2], &newest = m_undo[n - 1];
    if (!aged.whole.isNull() || aged.tiles.empty())
        return;
    auto heldBy = [&](const Snapshot &s, std::size_t i) {
        return s.tiles.size() == aged.tiles.size() && s.tiles[i].constData() == aged.tiles[i].constData();
    };
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < aged.tiles.size(); ++i)
        if (aged.tiles[i].size() == rawSize(aged, i) && !heldBy(before, i) && !heldBy(newest, i))
            which.push_back(i);
    if (which.empty())
        return;
    std::vector<QByteArray> packed(which.size());
    inParts(which.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            packed[k] = pack(aged.tiles[which[k]]);
    });
    // Every older snapshot that shares a tile takes the packed one, so that
    // the tile's pixels are freed.
    std::vector<const char *> old(which.size());
    for (std::size_t k = 0; k < which.size(); ++k)
        old[k] = aged.tiles[which[k]].constData();
    for (std::size_t j = 0; j + 2 < n; ++j) {
        Snapshot &s = m_undo[j];
        if (s.tiles.size() != aged.tiles.size())
            continue;
        for (std::size_t k = 0; k < which.size(); ++k)
            if (s.tiles[which[k]].constData() == old[k])
                s.tiles[which[k]] = packed[k];
    }
}

void EditHistory::addFirstSnapshot(const QImage &capture)
{
    if (m_undo.empty()) {
        Snapshot s;
        s.size = capture.size();
        s.format = capture.format();
        s.bytesPerLine = capture.bytesPerLine();
        s.whole = capture;
        m_undo.push_back(std::move(s));
    } else {
        cutIntoTiles(m_undo.back());
        m_undo.push_back(makeSnapshot(capture, &m_undo.back()));
    }
    noteSynced(capture);
}

bool EditHistory::PushHistory(const QImage &capture)
{
    if (!m_active)
        return false;
    // A picture that equals the newest snapshot is no change: recorded, it
    // would push real changes out of the history and empty the redo list.
    if (!m_undo.empty() && m_synced && capture.cacheKey() == m_syncKey && sameLayout(m_undo.back(), capture))
        return false; // not written to since
    if (!m_undo.empty())
        cutIntoTiles(m_undo.back());
    Snapshot next = makeSnapshot(capture, m_undo.empty() ? nullptr : &m_undo.back());
    // The snapshot shares every tile that equals the newest one's, so
    // comparing the tiles' buffers costs nothing more than taking it.
    if (!m_undo.empty() && sameSnapshot(next, m_undo.back())) {
        noteSynced(capture);
        return false;
    }
    m_undo.push_back(std::move(next));
    noteSynced(capture);
    if (qint64(m_undo.size()) >= qint64(m_depth) + 2)
        m_undo.pop_front();
    m_redo.clear();
    packAged();
    return true;
}

bool EditHistory::Undo(QImage &capture)
{
    if (m_undo.size() < 2)
        return false;
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    restoreInto(m_undo.back(), &m_redo.back(), capture);
    noteSynced(capture);
    return true;
}

bool EditHistory::Redo(QImage &capture)
{
    if (m_redo.empty())
        return false;
    restoreInto(m_redo.back(), m_undo.empty() ? nullptr : &m_undo.back(), capture);
    noteSynced(capture);
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    return true;
}

bool EditHistory::applyOptions(bool undoOn, int levels, const QImage *current)
{
    const bool reset = !undoOn || levels != m_depth;
    if (reset) {
        clear();
        // Outside a desktop capture there is no picture to keep; a stale
        // one would become the oldest snapshot of the next capture.
        if (current && !current->isNull()) {
            m_undo.push_back(makeSnapshot(*current, nullptr));
            noteSynced(*current);
        }
    }
    m_active = undoOn;
    m_depth = levels;
    return reset;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_synced = false;
}

std::deque<QImage> EditHistory::UndoHistory() const
{
    std::deque<QImage> out;
    for (const Snapshot &s : m_undo)
        out.push_back(picture(s));
    return out;
}

std::deque<QImage> EditHistory::RedoHistory() const
{
    std::deque<QImage> out;
    for (const Snapshot &s : m_redo)
        out.push_back(picture(s));
    return out;
}

QImage EditHistory::undoSnapshot(int index) const
{
    return index >= 0 && index < int(m_undo.size()) ? picture(m_undo[std::size_t(index)]) : QImage();
}

QImage EditHistory::redoSnapshot(int index) const
{
    return index >= 0 && index < int(m_redo.size()) ? picture(m_redo[std::size_t(index)]) : QImage();
}

qint64 EditHistory::memoryBytes() const
{
    std::set<const char *> seen;
    std::set<qint64> wholes;
    qint64 total = 0;
    auto add = [&](const Snapshot &s) {
        if (!s.whole.isNull() && wholes.insert(s.whole.cacheKey()).second)
            total += s.whole.sizeInBytes();
        for (const QByteArray &t : s.tiles)
            if (seen.insert(t.constData()).second)
                total += t.size();
    };
    for (const Snapshot &s : m_undo)
        add(s);
    for (const Snapshot &s : m_redo)
        add(s);
    return total;
}

} // namespace orvex
