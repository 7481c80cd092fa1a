#include "document/EditHistory.h"

#include <QPainter>
#include <deque>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct Rng {
    std::uint32_t s;
    int next(int n) // 0 .. n - 1
    {
        s = s * 1664525u + 1013904223u;
        return int((s >> 8) % std::uint32_t(n));
    }
};

QImage startPicture(int w, int h, QImage::Format format)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(x * 7, y * 3, (x ^ y) & 0xFF);
    }
    return img.convertToFormat(format);
}

// The kinds of change the editor makes: a short stroke, a filled shape,
// a single pixel, the whole picture changed by an effect, the picture put
// back to the capture (Clear All), nothing at all (the text box shown).
void edit(QImage &img, const QImage &original, Rng &rng)
{
    switch (rng.next(6)) {
    case 0: {
        QPainter p(&img);
        p.setPen(QColor(rng.next(256), rng.next(256), rng.next(256)));
        p.drawLine(rng.next(img.width()), rng.next(img.height()), rng.next(img.width()), rng.next(img.height()));
        break;
    }
    case 1: {
        QPainter p(&img);
        p.fillRect(rng.next(img.width()), rng.next(img.height()), 1 + rng.next(90), 1 + rng.next(90),
                   QColor(rng.next(256), rng.next(256), rng.next(256)));
        break;
    }
    case 2: img.setPixel(rng.next(img.width()), rng.next(img.height()), qRgb(rng.next(256), 0, 255)); break;
    case 3: // an effect over the whole picture
        for (int y = 0; y < img.height(); ++y) {
            uchar *row = img.scanLine(y);
            for (qsizetype i = 0; i < img.bytesPerLine(); ++i)
                row[i] = uchar(row[i] + 1);
        }
        break;
    case 4: img = original.copy(); break;
    default: break;
    }
}

} // namespace

// Random edits, each pushed, mixed with undos and redos (some after a
// drawing that was not recorded); the history must
// give back exactly the pictures that full copies kept beside it hold, at
// every depth, in both directions.
TEST(EditHistoryTiles, RandomEditsUndoAndRedoMatchFullSnapshots)
{
    struct Case {
        int w, h;
        QImage::Format format;
        int depth;
    };
    // Sizes that are no multiple of the tile size; 24-bit rows whose tiles
    // cut through pixels.
    for (const Case c : {Case{301, 197, QImage::Format_RGB32, 10}, Case{130, 70, QImage::Format_BGR888, 5},
                         Case{64, 64, QImage::Format_RGB32, 1}, Case{1, 1, QImage::Format_RGB32, 3}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " format " << int(c.format) << " depth " << c.depth);
        Rng rng{std::uint32_t(c.w * 31 + c.h)};
        const QImage original = startPicture(c.w, c.h, c.format);
        QImage capture = original.copy();
        EditHistory history(c.depth, true);
        history.addFirstSnapshot(capture);
        std::deque<QImage> undo{capture.copy()}, redo; // the model: whole pictures

        for (int step = 0; step < 120; ++step) {
            const int action = rng.next(10);
            if (action < 6) {
                edit(capture, original, rng);
                // A picture equal to the newest snapshot is no change.
                const bool changed = capture != undo.back();
                ASSERT_EQ(history.PushHistory(capture), changed);
                if (changed) {
                    undo.push_back(capture.copy());
                    if (int(undo.size()) >= c.depth + 2)
                        undo.pop_front();
                    redo.clear();
                }
            } else if (action < 8) {
                const bool can = undo.size() >= 2;
                if (can && rng.next(3) == 0) // drawn but not recorded: Undo must drop it too
                    edit(capture, original, rng);
                ASSERT_EQ(history.Undo(capture), can);
                if (can) {
                    redo.push_back(undo.back());
                    undo.pop_back();
                }
            } else {
                const bool can = !redo.empty();
                if (can && rng.next(3) == 0)
                    edit(capture, original, rng);
                ASSERT_EQ(history.Redo(capture), can);
                if (can) {
                    undo.push_back(redo.back());
                    redo.pop_back();
                }
            }
            ASSERT_EQ(history.undoCount(), int(undo.size()));
            ASSERT_EQ(history.redoCount(), int(redo.size()));
            ASSERT_EQ(capture, undo.back()) << "step " << step;
        }
        // All the way down and back up again.
        while (history.Undo(capture)) {
            redo.push_back(undo.back());
            undo.pop_back();
            ASSERT_EQ(capture, undo.back());
        }
        while (history.Redo(capture)) {
            undo.push_back(redo.back());
            redo.pop_back();
            ASSERT_EQ(capture, undo.back());
        }
        ASSERT_EQ(int(undo.size()), history.undoCount());
        for (int i = 0; i < history.undoCount(); ++i)
            EXPECT_EQ(history.undoSnapshot(i), undo[std::size_t(i)]) << i;
    }
}

// A picture handed back by Undo is the caller's own: other copies of it
// (the view's, say) keep what they held.
TEST(EditHistoryTiles, UndoWritesOnlyTheCallersPicture)
{
    QImage capture = startPicture(200, 100, QImage::Format_RGB32);
    const QImage first = capture.copy();
    EditHistory history(10, true);
    history.addFirstSnapshot(capture);
    capture.fill(Qt::red);
    history.PushHistory(capture);
    const QImage viewCopy = capture; // shares the pixels
    ASSERT_TRUE(history.Undo(capture));
    EXPECT_EQ(capture, first);
    EXPECT_EQ(viewCopy.pixel(5, 5), QColor(Qt::red).rgb());
}

// The memory a change costs follows what it touched: a dot costs one
// tile, a picture of one colour one tile's worth, a second identical
// picture is no change and costs nothing; tiles that left the two newest
// snapshots shrink.
TEST(EditHistoryTiles, MemoryFollowsTheTouchedPixels)
{
    // Like a screen: every row different, but little changes along a row.
    QImage capture(1024, 512, QImage::Format_RGB32);
    for (int y = 0; y < capture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(capture.scanLine(y));
        for (int x = 0; x < capture.width(); ++x)
            row[x] = qRgb(y & 0xFF, x / 100, 40);
    }
    const QImage first = capture.copy();
    constexpr qint64 tile = 64 * 64 * 4;
    EditHistory history(100, true);
    history.addFirstSnapshot(capture);
    const qint64 base = history.memoryBytes();
    EXPECT_EQ(base, capture.sizeInBytes());
    capture.setPixel(10, 10, 0xFF000000u);
    history.PushHistory(capture);
    EXPECT_EQ(history.memoryBytes(), base + tile);
    capture.fill(Qt::white);
    history.PushHistory(capture);
    // The first picture's tile under the dot is now only in the oldest
    // snapshot and is packed.
    EXPECT_LT(history.memoryBytes(), base + 2 * tile);
    EXPECT_GT(history.memoryBytes(), base);
    // The same picture again is no change and costs nothing.
    const qint64 held = history.memoryBytes();
    EXPECT_FALSE(history.PushHistory(capture));
    EXPECT_EQ(history.memoryBytes(), held);
    capture.fill(Qt::black);
    history.PushHistory(capture);
    // The first two pictures are in neither of the two newest snapshots.
    EXPECT_LT(history.memoryBytes(), base / 2);
    EXPECT_EQ(history.undoCount(), 4);
    // And come back exactly.
    ASSERT_TRUE(history.Undo(capture));
    ASSERT_TRUE(history.Undo(capture));
    ASSERT_TRUE(history.Undo(capture));
    EXPECT_EQ(capture, first);
}
