#pragma once

#include "editor/tools/TwoPointTool.h"

namespace orvex {

// Figure kind Ellipse: the ellipse inscribed in the box with corners start
// and end (right column and bottom row left out), clear inside.
class EllipseTool : public TwoPointTool {
public:
    StrokeMask outline(const QImage &image, QPoint start, QPoint end, int width) const override;
};

} // namespace orvex
