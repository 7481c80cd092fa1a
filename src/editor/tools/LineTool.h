#pragma once

#include "editor/tools/TwoPointTool.h"

namespace orvex {

// Figure kind Line: a straight line from the start to the end (the end pixel
// left out with a 1-pixel pen, round caps when wider).
class LineTool : public TwoPointTool {
public:
    StrokeMask outline(const QImage &image, QPoint start, QPoint end, int width) const override;
};

} // namespace orvex
