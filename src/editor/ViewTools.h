#pragma once

#include "editor/ViewTool.h"
#include "editor/tools/EraseTool.h"
#include "editor/tools/EyeDropper.h"
#include "editor/tools/PencilTool.h"
#include "editor/tools/TwoPointTool.h"

#include <memory>

namespace orvex {

class CaptureViewController;

// The drawing tools on the capture view.  Each draws into the capture with
// the toolbox's pen and hands what it did to the view (repaint, undo step,
// end of a part selection).

class PencilViewTool final : public ViewTool {
public:
    explicit PencilViewTool(CaptureViewController &view) : m_view(view) {}
    void press(QPoint pos) override;
    void move(QPoint pos) override;
    void release(QPoint pos) override;

private:
    CaptureViewController &m_view;
    PencilTool m_pencil;
};

// Lines, arrows, rectangles and ellipses: the kind chosen in the toolbox at
// the press is the figure of the whole drag.
class FigureViewTool final : public ViewTool {
public:
    explicit FigureViewTool(CaptureViewController &view) : m_view(view) {}
    void press(QPoint pos) override;
    void move(QPoint pos) override;
    void release(QPoint pos) override;

private:
    CaptureViewController &m_view;
    std::unique_ptr<TwoPointTool> m_figure;
};

class EraseViewTool final : public ViewTool {
public:
    explicit EraseViewTool(CaptureViewController &view) : m_view(view) {}
    void press(QPoint pos) override;
    void move(QPoint pos) override;
    void release(QPoint pos) override;

private:
    CaptureViewController &m_view;
    EraseTool m_eraser;
};

// The eye dropper over Pencil or Figure: moves show the colour under the
// pointer in the swatch, the release hands it to the pen and turns the
// dropper off.
class EyeDropperViewTool final : public ViewTool {
public:
    explicit EyeDropperViewTool(CaptureViewController &view) : m_view(view) {}
    void move(QPoint pos) override;
    void release(QPoint pos) override;
    // Another tool button: a colour read before is forgotten.
    void reset() { m_dropper = EyeDropper(); }

private:
    CaptureViewController &m_view;
    EyeDropper m_dropper;
};

// Text: the release opens the entry box there (drawing any box still open).
class TextViewTool final : public ViewTool {
public:
    explicit TextViewTool(CaptureViewController &view) : m_view(view) {}
    void release(QPoint pos) override;

private:
    CaptureViewController &m_view;
};

} // namespace orvex
