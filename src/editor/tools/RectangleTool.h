#pragma once

#include "editor/tools/TwoPointTool.h"

namespace orvex {

// Figure kind Rectangle: the outline of the box with corners start and end
// (right column and bottom row of the box left out), clear inside.
class RectangleTool : public TwoPointTool {
public:
    StrokeMask outline(const QImage &image, QPoint start, QPoint end, int width) const override;
};

} // namespace orvex
