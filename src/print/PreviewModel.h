#pragma once

#include "print/PrintLayout.h"

namespace orvex {

// The preview pixel a pointer position falls in.  The toolkit gives the
// position in fractions of a preview pixel: at a desktop scale of 2 an odd
// device pixel lies half-way, and a whole one may come as 25.9999999.  The
// position is taken to the device pixel it came from first, then down to
// the preview pixel that holds it.
int previewPixel(qreal position, qreal devicePixelRatio);

// What the print preview shows and how the picture moves on it, in preview
// pixels: the page from (0, 0), the printable area on it, the picture
// inside the area.  One preview pixel stands for PreviewDivisor printer
// pixels; the picture's place on paper is worked out from its place here.
class PrintPreviewModel {
public:
    // `box` is the size of the scroll box the page is shown in.
    PrintPreviewModel(const PrintLayout &layout, QSize box, int percent);

    // Opening the preview: the picture at `percent`, at the printable
    // area's top-left corner, nothing pressed and nothing released yet.
    void open(int percent);
    // A new size: the picture goes back to the area's top-left corner.
    void setPercent(int percent);

    const PrintLayout &layout() const { return m_layout; }
    int percent() const { return m_percent; }
    QSize page() const { return m_page; }
    QRect area() const { return m_area; }
    QRect picture() const { return m_picture; }
    bool dragging() const { return m_dragging; }

    // The left button went down at `inPicture` (the picture's own
    // coordinates).
    void press(QPoint inPicture);
    // The pointer is at `inPicture` now: while dragging, the picture
    // follows it along each axis on which it is smaller than the area, and
    // stays inside the area.  Returns how far to scroll the box (-1, 0 or 1
    // increments on each axis).
    QPoint move(QPoint inPicture);
    void release();

    // Where the job draws the picture: relative to the printable area's
    // corner, in printer pixels, never reaching past the area.
    QRect target() const;
    QString positionText() const;
    QString sizeText() const;

private:
    void placeAtCorner();

    PrintLayout m_layout;
    QSize m_box;
    int m_percent = 100;
    QSize m_page;
    QRect m_area;
    QRect m_picture;
    QPoint m_pressed;
    QPoint m_released;
    bool m_dragging = false;
};

} // namespace orvex
