/*
 * Turns the pointer events that the view routes to the current tool into calls on the pencil,
 * figure, eraser, eye dropper and text box. Each reads the toolbox's pen at the press and hands
 * its result to the view through applyToolResult.
 */
#include "editor/ViewTools.h"

#include "editor/CaptureViewController.h"
#include "editor/EditorForm.h"
#include "editor/TextBox.h"
#include "editor/tools/FigureTool.h"

namespace orvex {

void PencilViewTool::press(QPoint pos)
{
    // Without an editor nothing starts, and move and release then stay idle because the pencil is
    // not drawing.
    if (const TEditorForm *editor = m_view.editor())
        m_pencil.press(pos, editor->pen());
}

void PencilViewTool::move(QPoint pos)
{
    if (m_pencil.drawing())
        m_view.applyToolResult(m_pencil.move(m_view.session().CaptureImage, pos));
}

void PencilViewTool::release(QPoint pos)
{
    if (m_pencil.drawing())
        m_view.applyToolResult(m_pencil.release(m_view.session().CaptureImage, pos));
}

void FigureViewTool::press(QPoint pos)
{
    const TEditorForm *editor = m_view.editor();
    if (!editor)
        return;
    const Settings &settings = m_view.settings();
    // A new figure tool is built on each press, so the kind and the arrow settings hold for the
    // whole drag. Until the first press m_figure is null, which move and release check.
    m_figure = makeFigureTool(editor->figureKind(), ArrowShape{settings.ArrowAngle, settings.ArrowLength});
    m_figure->press(pos, editor->pen());
}

void FigureViewTool::move(QPoint pos)
{
    if (m_figure && m_figure->dragging())
        m_view.applyToolResult(m_figure->move(m_view.session().CaptureImage, pos));
}

void FigureViewTool::release(QPoint pos)
{
    if (m_figure && m_figure->dragging())
        m_view.applyToolResult(m_figure->release(m_view.session().CaptureImage, pos));
}

void EraseViewTool::press(QPoint pos)
{
    if (const TEditorForm *editor = m_view.editor())
        m_eraser.press(pos, editor->pen().width);
}

void EraseViewTool::move(QPoint pos)
{
    // The eraser is given the original picture as well as the capture.
    if (m_eraser.erasing())
        m_view.applyToolResult(m_eraser.move(m_view.session().CaptureImage, m_view.session().OriginalImage, pos));
}

void EraseViewTool::release(QPoint pos)
{
    if (m_eraser.erasing())
        m_view.applyToolResult(m_eraser.release(m_view.session().CaptureImage, m_view.session().OriginalImage, pos));
}

void EyeDropperViewTool::move(QPoint pos)
{
    if (const std::optional<QRgb> colour = m_dropper.move(m_view.session().CaptureImage, pos))
        if (TEditorForm *editor = m_view.editor())
            editor->showSwatchColour(*colour);
}

void EyeDropperViewTool::release(QPoint pos)
{
    const std::optional<QRgb> colour = m_dropper.release(m_view.session().CaptureImage, pos);
    // The dropper's end is reported even when no colour was read, and the dropper is then reset so
    // the next use starts fresh.
    if (TEditorForm *editor = m_view.editor())
        editor->endEyeDropper(colour);
    reset();
}

void TextViewTool::release(QPoint pos)
{
    m_view.applyToolResult(m_view.textBox().open(pos));
}

} // namespace orvex
