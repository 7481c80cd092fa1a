#pragma once

#include "editor/tools/ArrowTool.h"
#include "editor/tools/TwoPointTool.h"

#include <memory>

namespace orvex {

// The figure kinds of PanelFigure, in the order of its buttons.
enum class FigureKind { Line, Arrow1, Arrow2, Rectangle, Ellipse, RoundRect };

// The two-point tool that draws `kind`; the arrows take their head from
// `arrow` (ArrowAngle, ArrowLength).
std::unique_ptr<TwoPointTool> makeFigureTool(FigureKind kind, const ArrowShape &arrow = ArrowShape{});

// The "..." buttons next to the arrows: each only while its arrow is chosen.
struct ArrowConfigButtons {
    bool config1 = false; // SButtonConfig1, beside Arrow 1
    bool config2 = false; // SButtonConfig2, beside Arrow 2
};
ArrowConfigButtons arrowConfigButtons(FigureKind kind);

} // namespace orvex
