// Cost of the undo history: time per PushHistory with a full history of 10
// levels, Undo/Redo, the first change after an Undo, and the memory the
// snapshots hold, at 1920 x 1080 and 3840 x 2160.
#include "document/EditHistory.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <sys/resource.h>

using orvex::EditHistory;

namespace {

QImage screen(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = 0xFF000000u | quint32((x * 7 + y * 13) & 0xFFFFFF);
    }
    return img;
}

// A small change, as a pencil stroke makes: one row of 200 pixels.
void change(QImage &img, int n)
{
    auto *row = reinterpret_cast<quint32 *>(img.scanLine(n % img.height()));
    for (int x = 0; x < 200; ++x)
        row[x] ^= 0x00FFFFFFu;
}

double peakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Steady state: the history is full (11 snapshots), every push copies the
// picture and frees the oldest snapshot.
void BM_PushFullHistory(benchmark::State &state)
{
    QImage capture = screen(int(state.range(0)), int(state.range(1)));
    EditHistory history(10, true);
    history.addFirstSnapshot(capture);
    int n = 0;
    for (int i = 0; i < 10; ++i) {
        change(capture, n++);
        history.PushHistory(capture);
    }
    for (auto _ : state) {
        change(capture, n++);
        history.PushHistory(capture);
        benchmark::DoNotOptimize(history.undoCount());
    }
    state.counters["snapshots"] = history.undoCount();
    state.counters["history_MiB"] = double(history.memoryBytes()) / (1024.0 * 1024.0);
    state.counters["per_snapshot_MiB"] = double(capture.sizeInBytes()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.SetBytesProcessed(int64_t(state.iterations()) * capture.sizeInBytes());
}

// A whole editing session: capture, 10 changes, each pushed.
void BM_TenChanges(benchmark::State &state)
{
    const QImage shot = screen(int(state.range(0)), int(state.range(1)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QImage capture = shot.copy();
        EditHistory history(10, true);
        history.addFirstSnapshot(capture);
        for (int i = 0; i < 10; ++i) {
            change(capture, i);
            history.PushHistory(capture);
        }
        bytes = history.memoryBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["history_MiB"] = double(bytes) / (1024.0 * 1024.0);
}

// Undo then Redo: snapshots only move between the lists.
void BM_UndoRedo(benchmark::State &state)
{
    QImage capture = screen(int(state.range(0)), int(state.range(1)));
    EditHistory history(10, true);
    history.addFirstSnapshot(capture);
    for (int i = 0; i < 10; ++i) {
        change(capture, i);
        history.PushHistory(capture);
    }
    for (auto _ : state) {
        history.Undo(capture);
        history.Redo(capture);
        benchmark::DoNotOptimize(capture.constBits());
    }
}

// The first drawing after an Undo separates the picture from the snapshot
// it shares: one full copy.
void BM_FirstChangeAfterUndo(benchmark::State &state)
{
    QImage capture = screen(int(state.range(0)), int(state.range(1)));
    EditHistory history(10, true);
    history.addFirstSnapshot(capture);
    for (int i = 0; i < 3; ++i) {
        change(capture, i);
        history.PushHistory(capture);
    }
    for (auto _ : state) {
        history.Undo(capture);
        change(capture, 0); // copy-on-write happens here
        state.PauseTiming();
        history.Redo(capture);
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_PushFullHistory)->Apply(sizes);
BENCHMARK(BM_TenChanges)->Apply(sizes);
BENCHMARK(BM_UndoRedo)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstChangeAfterUndo)->Apply(sizes);

BENCHMARK_MAIN();
