#include "print/PrintLayout.h"

#include <algorithm>
#include <cstdint>

namespace orvex {

int previewDivisor(QSize paper, QSize box)
{
    static const int divisors[] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 35, 50};
    for (int d : divisors)
        if (int64_t(d) * box.width() >= paper.width() || int64_t(d) * box.height() >= paper.height())
            return d;
    return 100;
}

namespace {

QSize fitInside64(int64_t w, int64_t h, QSize area)
{
    const int64_t aw = std::max(1, area.width());
    const int64_t ah = std::max(1, area.height());
    w = std::max<int64_t>(w, 1);
    h = std::max<int64_t>(h, 1);
    if (w > aw || h > ah) {
        // The side that overruns most decides the one factor; the other
        // side follows it, truncated like every size here.
        if (w * ah >= h * aw) {
            h = h * aw / w;
            w = aw;
        } else {
            w = w * ah / h;
            h = ah;
        }
    }
    return QSize(int(std::max<int64_t>(w, 1)), int(std::max<int64_t>(h, 1)));
}

int screenToPrinter(int pixels, int printerDpi, int screenDpi)
{
    // Whole numbers all the way: a 29% or 6.25x step must not lose a pixel
    // to a binary fraction.
    return int(std::min<int64_t>(int64_t(pixels) * std::max(printerDpi, 1) / std::max(screenDpi, 1), INT32_MAX));
}

} // namespace

QSize fitInside(QSize wanted, QSize area)
{
    return fitInside64(wanted.width(), wanted.height(), area);
}

PrintLayout makePrintLayout(const PageMetrics &page, QSize picture, int screenDpiX, int screenDpiY, QSize box)
{
    PrintLayout l;
    l.PaperWidth = std::max(page.paper.width(), 1);
    l.PaperHeight = std::max(page.paper.height(), 1);
    // An area reaching off the sheet (a layout with negative margins) is
    // kept to the sheet.
    const QRect area = page.printable.intersected(QRect(0, 0, l.PaperWidth, l.PaperHeight));
    const QRect usable = area.isEmpty() ? QRect(0, 0, l.PaperWidth, l.PaperHeight) : area;
    l.OffsetX = usable.left();
    l.OffsetY = usable.top();
    l.AreaWidth = usable.width();
    l.AreaHeight = usable.height();
    const QSize wanted(screenToPrinter(picture.width(), page.dpiX, screenDpiX),
                       screenToPrinter(picture.height(), page.dpiY, screenDpiY));
    const QSize fitted = fitInside(wanted, QSize(l.AreaWidth, l.AreaHeight));
    l.PrintWidth = fitted.width();
    l.PrintHeight = fitted.height();
    l.PreviewDivisor = previewDivisor(QSize(l.PaperWidth, l.PaperHeight), box);
    return l;
}

QSize printedSize(const PrintLayout &layout, int percent)
{
    percent = std::clamp(percent, 10, 1000);
    return fitInside64(int64_t(layout.PrintWidth) * percent / 100, int64_t(layout.PrintHeight) * percent / 100,
                       QSize(layout.AreaWidth, layout.AreaHeight));
}

QString positionText(QPoint onPaper)
{
    return QStringLiteral("X=%1  Y=%2").arg(onPaper.x()).arg(onPaper.y());
}

} // namespace orvex
