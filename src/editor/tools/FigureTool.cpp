/*
 * Maps each figure kind to the two-point tool that draws it, and tells which arrow configuration
 * button is enabled.
 */
#include "editor/tools/FigureTool.h"

#include "editor/tools/EllipseTool.h"
#include "editor/tools/LineTool.h"
#include "editor/tools/RectangleTool.h"
#include "editor/tools/RoundRectTool.h"

namespace orvex {

std::unique_ptr<TwoPointTool> makeFigureTool(FigureKind kind, const ArrowShape &arrow)
{
    switch (kind) {
    case FigureKind::Arrow1: return std::make_unique<ArrowTool>(ArrowTool::Head::Open, arrow);
    case FigureKind::Arrow2: return std::make_unique<ArrowTool>(ArrowTool::Head::Filled, arrow);
    case FigureKind::Rectangle: return std::make_unique<RectangleTool>();
    case FigureKind::Ellipse: return std::make_unique<EllipseTool>();
    case FigureKind::RoundRect: return std::make_unique<RoundRectTool>();
    // Line only breaks out, so it and any value outside the listed kinds end at LineTool.
    case FigureKind::Line: break;
    }
    return std::make_unique<LineTool>();
}

ArrowConfigButtons arrowConfigButtons(FigureKind kind)
{
    return ArrowConfigButtons{kind == FigureKind::Arrow1, kind == FigureKind::Arrow2};
}

} // namespace orvex
