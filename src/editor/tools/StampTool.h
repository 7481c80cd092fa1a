#pragma once

#include "editor/tools/ToolTypes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace orvex {

// The information box shown when the user stamps before picking a stamp.
extern const char *const kNoStampMessage;

// Tool Stamp: a part of the picture picked with Alt and a drag, then put
// down with its top-left corner at each click.  The stamp outlives the
// capture it was taken from.
class StampTool {
public:
    // StampImage: 0 x 0 until the first pick.
    const QImage &stamp() const { return m_stamp; }

    // The end of an Alt-drag: the stamp becomes the Selection's rectangle of
    // what the view shows (the part outside the picture left out).  Nothing
    // is recorded.  False (and the old stamp kept) for an empty rectangle.
    bool pick(const QImage &shown, const QRect &selection);

    struct Placed {
        ToolResult result;
        // The information box to show instead (no stamp yet); nothing drawn.
        std::optional<QString> message;
    };

    // A release without a pick: the stamp is copied onto the picture with
    // its top-left corner at `at`, cut at the picture's edges, and recorded.
    // Stamping leaves PartSelected alone.
    Placed place(QImage &capture, QPoint at) const;

private:
    QImage m_stamp;
};

} // namespace orvex
