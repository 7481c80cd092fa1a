/*
 * Applies the toolbox's reactions to user actions to a ToolboxState: switching tools, stepping the
 * width, changing the text checks and routing a palette or dialog colour. Each function changes
 * the state in place, and switchTool also returns the side steps its caller must carry out.
 * showWidth keeps the width display and its up and down buttons in agreement, and textColoursLive
 * decides whether the text colour controls respond at all.
 */
#include "editor/tools/ToolboxState.h"

namespace orvex {

namespace {

void showWidth(ToolboxState &s, int width)
{
    // At kMinWidth only the up button stays enabled, and at kMaxWidth only the down button.
    s.panel8 = width;
    s.downEnabled = width > kMinWidth;
    s.upEnabled = width < kMaxWidth;
}

bool textColoursLive(const ToolboxState &s)
{
    // Transparent with no border leaves no text colour besides the font's to set, so the colour
    // controls go dead.
    return !s.transparent || s.border;
}

EditorTool toolOf(ToolButton b)
{
    switch (b) {
    case ToolButton::Pen: return EditorTool::Pencil;
    case ToolButton::Figure: return EditorTool::Figure;
    case ToolButton::Erase: return EditorTool::Erase;
    case ToolButton::Stamp: return EditorTool::Stamp;
    case ToolButton::Text: return EditorTool::Text;
    case ToolButton::Picture: return EditorTool::Picture;
    case ToolButton::Goody: return EditorTool::Goodies;
    // SelRect, like any value not listed, selects the Select tool.
    case ToolButton::SelRect: break;
    }
    return EditorTool::Select;
}

} // namespace

ToolSwitchSteps switchTool(ToolboxState &s, ToolButton button)
{
    ToolSwitchSteps steps;
    const bool drawsWithPen = button == ToolButton::Pen || button == ToolButton::Figure;
    const bool keepsSelection = button == ToolButton::SelRect || button == ToolButton::Goody;

    // Only the tools that keep the selection (selecting, the effects) leave
    // the polygon, the Clear button and the selection as they are.
    steps.endPolygon = !keepsSelection;
    steps.statusHintOff = button != ToolButton::Picture;
    // The eye dropper button serves the pen tools only; any switch puts the
    // dropper down.
    s.pipiEnabled = drawsWithPen;
    s.eyeDropperOn = false;
    steps.disableClear = !keepsSelection;
    s.tool = toolOf(button);
    steps.resetSelection = !keepsSelection;
    steps.keyPreviewFromPart = button != ToolButton::Picture;

    switch (button) {
    case ToolButton::SelRect:
        s.panel = OptionPanel::SelRect;
        s.panelSizeVisible = false;
        steps.status = QStringLiteral(" Shape");
        s.paletteActive = false;
        steps.defaultCursor = true;
        steps.preview = PreviewKind::Cleared;
        break;
    case ToolButton::Pen:
    case ToolButton::Figure:
        // The pencil shows no option panel, while the figure tool shows its own.
        s.panel = button == ToolButton::Pen ? OptionPanel::None : OptionPanel::Figure;
        s.panelSizeVisible = true;
        steps.status = button == ToolButton::Pen ? QStringLiteral(" Pencil") : QStringLiteral(" Line and others");
        s.paletteActive = true;
        steps.penModeCopy = true;
        steps.preview = PreviewKind::Line;
        // Pencil, figure and eraser share PenWidth, so switching between them keeps the width
        // shown.
        showWidth(s, s.PenWidth);
        steps.swatchFromPenColor = true;
        break;
    case ToolButton::Erase:
        s.panel = OptionPanel::None;
        s.panelSizeVisible = true;
        steps.status = QStringLiteral(" Erase");
        s.paletteActive = false;
        showWidth(s, s.PenWidth);
        steps.preview = PreviewKind::Line;
        steps.undoAfterPictureCommit = true;
        break;
    case ToolButton::Stamp:
        s.panel = OptionPanel::None;
        s.panelSizeVisible = false;
        steps.status = QStringLiteral(" Stamp");
        s.paletteActive = false;
        steps.preview = PreviewKind::Stamp;
        steps.undoAfterPictureCommit = true;
        break;
    case ToolButton::Text:
        s.panel = OptionPanel::Text;
        steps.status = QStringLiteral(" Text");
        s.paletteActive = textColoursLive(s);
        s.rBackEnabled = !s.transparent;
        s.rBorderEnabled = s.border;
        steps.preview = PreviewKind::Text;
        if (s.border) {
            s.panelSizeVisible = true;
            showWidth(s, s.TextBorderWidth);
            s.rBorderChecked = true;
        } else {
            s.panelSizeVisible = false;
        }
        // The two radios exclude each other.
        s.rBackChecked = !s.transparent;
        if (s.rBackChecked)
            s.rBorderChecked = false;
        steps.commit = PendingCommit::PictureOnly;
        break;
    case ToolButton::Picture:
        s.panel = OptionPanel::Image;
        s.panelSizeVisible = false;
        steps.status = QStringLiteral(" Picture");
        s.paletteActive = false;
        steps.disableBlend = true;
        steps.preview = PreviewKind::Cleared;
        steps.commit = PendingCommit::TextOnly;
        break;
    case ToolButton::Goody:
        s.panel = OptionPanel::Goody;
        s.panelSizeVisible = false;
        steps.status = QStringLiteral(" Goodies");
        s.paletteActive = false;
        steps.preview = PreviewKind::Cleared;
        steps.undoAfterPictureCommit = true;
        break;
    }
    return steps;
}

void toggleEyeDropper(ToolboxState &s)
{
    // The dropper toggles only while a pen tool is active; on other tools the action does nothing.
    if (s.pipiEnabled)
        s.eyeDropperOn = !s.eyeDropperOn;
}

namespace {

PreviewKind stepWidth(ToolboxState &s, int delta)
{
    // The step starts from the displayed width, which showWidth set from PenWidth or
    // TextBorderWidth on the last switch.
    const int next = s.panel8 + delta;
    PreviewKind redraw = PreviewKind::Unchanged;
    // A step past kMinWidth or kMaxWidth changes nothing; for example, up at kMaxWidth only
    // refreshes the buttons.
    if (next < kMinWidth || next > kMaxWidth) {
        showWidth(s, s.panel8);
        return redraw;
    }
    switch (s.tool) {
    case EditorTool::Erase:
    case EditorTool::Pencil:
    case EditorTool::Figure:
        s.PenWidth = next;
        showWidth(s, next);
        redraw = PreviewKind::Line;
        break;
    case EditorTool::Text:
        // With colours dead (transparent, no border), the border width does not change.
        if (textColoursLive(s)) {
            s.TextBorderWidth = next;
            showWidth(s, next);
            redraw = PreviewKind::Text;
        }
        break;
    default: break;
    }
    // This shows the new width if one was stored and otherwise the unchanged one, and it refreshes
    // the buttons for tools that have no width.
    showWidth(s, s.panel8);
    return redraw;
}

} // namespace

PreviewKind widthUp(ToolboxState &s)
{
    return stepWidth(s, +1);
}

PreviewKind widthDown(ToolboxState &s)
{
    return stepWidth(s, -1);
}

void textChecksChanged(ToolboxState &s)
{
    const bool backWasEnabled = s.rBackEnabled, borderWasEnabled = s.rBorderEnabled;
    s.rBackEnabled = !s.transparent;
    s.rBorderEnabled = s.border;
    // A radio that has just become enabled becomes the checked one.
    if (s.rBackEnabled && !backWasEnabled) {
        s.rBackChecked = true;
        s.rBorderChecked = false;
    }
    if (s.rBorderEnabled && !borderWasEnabled) {
        s.rBorderChecked = true;
        s.rBackChecked = false;
    }
    // With a border the border radio always ends up checked, overriding the step above.
    if (s.border) {
        s.panelSizeVisible = true;
        showWidth(s, s.TextBorderWidth);
        s.rBorderChecked = true;
        s.rBackChecked = false;
    } else {
        s.panelSizeVisible = false;
    }
    s.swatchVisible = textColoursLive(s);
    s.paletteActive = textColoursLive(s);
}

PreviewKind applyPaletteColour(ToolboxState &s, QRgb colour)
{
    if (!s.paletteActive)
        return PreviewKind::Unchanged;
    if (s.tool == EditorTool::Pencil || s.tool == EditorTool::Figure) {
        s.PenColor = colour;
        return PreviewKind::Line;
    }
    if (s.tool == EditorTool::Text && textColoursLive(s)) {
        // The back colour takes precedence when its radio is checked. With neither radio
        // applicable, the preview is still redrawn although nothing changed.
        if (s.rBackChecked && !s.transparent)
            s.TextBackColor = colour;
        else if (s.rBorderChecked && s.border)
            s.TextBorderColor = colour;
        return PreviewKind::Text;
    }
    return PreviewKind::Unchanged;
}

std::optional<QRgb> colourDialogStart(const ToolboxState &s)
{
    if (!s.paletteActive)
        return std::nullopt;
    if (s.tool == EditorTool::Pencil || s.tool == EditorTool::Figure)
        return s.PenColor;
    // The border radio is checked first here, the reverse of the order in applyPaletteColour.
    if (s.rBorderChecked)
        return s.TextBorderColor;
    if (s.rBackChecked)
        return s.TextBackColor;
    return std::nullopt;
}

} // namespace orvex
