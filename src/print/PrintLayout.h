#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace orvex {

// The printer's page as its page layout gives it, in device pixels at the
// printer's own resolution: the whole sheet, and the printable area with
// its top-left corner measured from the sheet's.
struct PageMetrics {
    QSize paper;
    QRect printable;
    int dpiX = 0;
    int dpiY = 0;
};

// The numbers of one print run, in printer pixels.
//
// PaperWidth and PaperHeight are the sheet; OffsetX and OffsetY the
// printable area's top-left corner on it (the left and top margins).  The
// printable area's own width and height are taken from the layout as they
// are, never worked out as the sheet less twice the offset: a printer whose
// right or bottom margin differs from its left or top one would otherwise
// get pictures placed where it cannot print (or kept off paper it can).
// Where the margins are equal, AreaWidth is PaperWidth - 2 x OffsetX.
// Positions on paper are measured from the printable area's corner, which
// is where the printer's painter has its origin.
struct PrintLayout {
    int PaperWidth = 0;
    int PaperHeight = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    int AreaWidth = 0;
    int AreaHeight = 0;
    // The picture at 100%: its size on screen carried to paper, shrunk as a
    // whole when it does not fit the printable area.
    int PrintWidth = 0;
    int PrintHeight = 0;
    // One preview pixel stands for this many printer pixels.
    int PreviewDivisor = 1;
};

// The first of 1, 2, 4, 6, ..., 30, 35, 50 at which a box of `box` preview
// pixels spans the sheet's width or its height; 100 when none does.
int previewDivisor(QSize paper, QSize box);

// `wanted` scaled by one factor so that it fits inside `area` (unchanged
// when it already fits; never below 1 x 1).
QSize fitInside(QSize wanted, QSize area);

// A picture of `picture` screen pixels, shown at `screenDpiX` x `screenDpiY`
// pixels per inch, on the given page; `box` is the preview's scroll box.
PrintLayout makePrintLayout(const PageMetrics &page, QSize picture, int screenDpiX, int screenDpiY, QSize box);

// The picture's size on paper at `percent` (10..1000), fitted to the
// printable area.
QSize printedSize(const PrintLayout &layout, int percent);

// "X=...  Y=..." for a position on paper.
QString positionText(QPoint onPaper);

} // namespace orvex
