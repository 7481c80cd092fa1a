// Cost of one pointer move while a figure is dragged almost across the whole
// capture: the previous rubber band is removed and the new one drawn, both
// with the reversible pen.  The view repaints after each move, so this has
// to stay well below a frame.  Also one eraser square and one pencil segment.
#include "editor/tools/EraseTool.h"
#include "editor/tools/FigureTool.h"
#include "editor/tools/PencilTool.h"

#include <benchmark/benchmark.h>

#include <QImage>

using namespace orvex;

namespace {

QImage screen(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF808080u);
    return img;
}

void BM_RubberBand(benchmark::State &state)
{
    const auto kind = FigureKind(state.range(0));
    const int width = int(state.range(1));
    const int w = int(state.range(2)), h = w * 9 / 16;
    QImage img = screen(w, h);
    auto tool = makeFigureTool(kind);
    tool->press(QPoint(10, 10), DrawPen{0xFF000000u, width});
    int i = 0;
    for (auto _ : state) {
        tool->move(img, QPoint(w - 20 - (i & 63), h - 10 - (i & 31)));
        ++i;
    }
    benchmark::DoNotOptimize(img.constBits());
}

void BM_EraseSquare(benchmark::State &state)
{
    QImage capture = screen(1920, 1080);
    const QImage original = screen(1920, 1080);
    int i = 0;
    for (auto _ : state) {
        EraseTool::eraseAt(capture, original, QPoint(100 + (i & 1023), 500), EraseTool::halfSide(15));
        ++i;
    }
}

void BM_PencilSegment(benchmark::State &state)
{
    QImage img = screen(1920, 1080);
    const DrawPen pen{0xFF000000u, int(state.range(0))};
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + (i & 1023);
        PencilTool::drawSegment(img, QPoint(x, 500), QPoint(x + 12, 507), pen);
        ++i;
    }
}

void figureArgs(benchmark::internal::Benchmark *b)
{
    for (int kind :
         {int(FigureKind::Line), int(FigureKind::Rectangle), int(FigureKind::Ellipse), int(FigureKind::RoundRect)})
        for (int width : {1, 15})
            for (int screenWidth : {1920, 3840})
                b->Args({kind, width, screenWidth});
    b->ArgNames({"kind", "pen", "screen"});
}

} // namespace

BENCHMARK(BM_RubberBand)->Apply(figureArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseSquare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PencilSegment)->Arg(1)->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
