#pragma once

#include <QImage>
#include <QPoint>
#include <optional>

namespace orvex {

struct CursorPicture {
    QImage image;   // Format_ARGB32_Premultiplied
    QPoint hotSpot; // inside image
};

// The pointer's current picture and position.
class CursorSource {
public:
    virtual ~CursorSource() = default;
    virtual std::optional<CursorPicture> currentCursor() = 0;
    virtual QPoint position() = 0;
};

} // namespace orvex
