#pragma once

#include <QRgb>

namespace orvex {

// The pen a tool draws with: PenColor (opaque) and PenWidth (1..15).
struct DrawPen {
    QRgb colour = 0xFF000000u;
    int width = 1;
};

// The two raster operations the tools use: a plain copy, and the reversible
// "not xor" of the rubber bands (drawing the same pixels twice gives the
// picture back).
enum class PenMode { Copy, NotXor };

// What a tool step asks of its caller.
struct ToolResult {
    bool changed = false;           // the picture changed: repaint the view
    bool pushHistory = false;       // a completed step: PushHistory(CaptureImage)
    bool endsPartSelection = false; // PartSelected becomes false

    static ToolResult completed(bool changed = true) { return ToolResult{changed, true, true}; }
};

} // namespace orvex
