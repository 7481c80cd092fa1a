/*
 * Checks the toolbox state functions. switchTool sets the tool, panel and enabled flags in a
 * ToolboxState and returns the ToolSwitchSteps the caller must carry out. The eye dropper, width,
 * text check and palette functions then act on whichever tool was switched to last, so each test
 * switches tool before calling them.
 */
#include "editor/tools/ToolboxState.h"

#include <gtest/gtest.h>

using namespace orvex;

TEST(ToolboxState, EachToolButtonsEffects)
{
    // One row per button with its expected state and steps; steps that follow a plain rule of the
    // button are checked in the loop instead of stored.
    struct Row {
        ToolButton button;
        EditorTool tool;
        bool endPolygon, pipi, panelSize;
        OptionPanel panel;
        const char *status;
        bool reset, palette;
        PendingCommit commit;
        bool undoAfterPicture;
        PreviewKind preview;
    };
    const Row rows[] = {
        {ToolButton::SelRect, EditorTool::Select, false, false, false, OptionPanel::SelRect, " Shape", false, false,
         PendingCommit::TextOrPicture, false, PreviewKind::Cleared},
        {ToolButton::Pen, EditorTool::Pencil, true, true, true, OptionPanel::None, " Pencil", true, true,
         PendingCommit::TextOrPicture, false, PreviewKind::Line},
        {ToolButton::Figure, EditorTool::Figure, true, true, true, OptionPanel::Figure, " Line and others", true, true,
         PendingCommit::TextOrPicture, false, PreviewKind::Line},
        {ToolButton::Erase, EditorTool::Erase, true, false, true, OptionPanel::None, " Erase", true, false,
         PendingCommit::TextOrPicture, true, PreviewKind::Line},
        {ToolButton::Stamp, EditorTool::Stamp, true, false, false, OptionPanel::None, " Stamp", true, false,
         PendingCommit::TextOrPicture, true, PreviewKind::Stamp},
        {ToolButton::Text, EditorTool::Text, true, false, true, OptionPanel::Text, " Text", true, true,
         PendingCommit::PictureOnly, false, PreviewKind::Text},
        {ToolButton::Picture, EditorTool::Picture, true, false, false, OptionPanel::Image, " Picture", true, false,
         PendingCommit::TextOnly, false, PreviewKind::Cleared},
        {ToolButton::Goody, EditorTool::Goodies, false, false, false, OptionPanel::Goody, " Goodies", false, false,
         PendingCommit::TextOrPicture, true, PreviewKind::Cleared},
    };
    for (const Row &r : rows) {
        // A fresh state per row, so no row depends on the one before.
        ToolboxState s;
        // Start from a tool with the eye dropper on: every switch ends it.
        switchTool(s, ToolButton::Pen);
        toggleEyeDropper(s);
        ASSERT_TRUE(s.eyeDropperOn);

        const ToolSwitchSteps steps = switchTool(s, r.button);
        const int i = int(r.button);
        EXPECT_EQ(s.tool, r.tool) << i;
        EXPECT_FALSE(s.eyeDropperOn) << i;
        EXPECT_EQ(steps.endPolygon, r.endPolygon) << i;
        EXPECT_EQ(steps.statusHintOff, r.button != ToolButton::Picture) << i;
        EXPECT_EQ(s.pipiEnabled, r.pipi) << i;
        EXPECT_EQ(steps.disableClear, r.button != ToolButton::SelRect && r.button != ToolButton::Goody) << i;
        EXPECT_EQ(s.panelSizeVisible, r.panelSize) << i;
        EXPECT_EQ(s.panel, r.panel) << i;
        EXPECT_EQ(steps.status, QString::fromLatin1(r.status)) << i;
        EXPECT_EQ(steps.resetSelection, r.reset) << i;
        EXPECT_EQ(steps.keyPreviewFromPart, r.button != ToolButton::Picture) << i;
        EXPECT_EQ(s.paletteActive, r.palette) << i;
        EXPECT_EQ(steps.commit, r.commit) << i;
        EXPECT_EQ(steps.undoAfterPictureCommit, r.undoAfterPicture) << i;
        EXPECT_EQ(steps.preview, r.preview) << i;
        // Pen mode copy and the swatch from the pen colour come exactly where pipi is enabled,
        // that is with the pen and the figure tool.
        EXPECT_EQ(steps.penModeCopy, r.pipi) << i;
        EXPECT_EQ(steps.swatchFromPenColor, r.pipi) << i;
        EXPECT_EQ(steps.disableBlend, r.button == ToolButton::Picture) << i;
    }
}

TEST(ToolboxState, EyeDropperOnlyWithPencilAndFigure)
{
    ToolboxState s;
    // With the eraser the toggle leaves the dropper off; with the figure tool it flips on and off.
    switchTool(s, ToolButton::Erase);
    toggleEyeDropper(s);
    EXPECT_FALSE(s.eyeDropperOn);
    switchTool(s, ToolButton::Figure);
    toggleEyeDropper(s);
    EXPECT_TRUE(s.eyeDropperOn);
    toggleEyeDropper(s);
    EXPECT_FALSE(s.eyeDropperOn);
}

TEST(ToolboxState, WidthButtonsStopAtOneAndFifteen)
{
    ToolboxState s;
    switchTool(s, ToolButton::Pen);
    EXPECT_EQ(s.panel8, 1);
    EXPECT_FALSE(s.downEnabled);
    EXPECT_TRUE(s.upEnabled);
    // At width 1, going down changes nothing and asks for no preview redraw.
    EXPECT_EQ(widthDown(s), PreviewKind::Unchanged);
    EXPECT_EQ(s.PenWidth, 1);

    // Twenty presses, more than the 14 steps up from 1, still end at 15.
    for (int i = 0; i < 20; ++i)
        widthUp(s);
    EXPECT_EQ(s.PenWidth, 15);
    EXPECT_EQ(s.panel8, 15);
    EXPECT_FALSE(s.upEnabled);
    EXPECT_TRUE(s.downEnabled);
    EXPECT_EQ(widthDown(s), PreviewKind::Line);
    EXPECT_EQ(s.PenWidth, 14);
    EXPECT_TRUE(s.upEnabled);

    // The eraser shares the pen's width; the text tool has its own.
    switchTool(s, ToolButton::Erase);
    EXPECT_EQ(s.panel8, 14);
    switchTool(s, ToolButton::Text);
    EXPECT_EQ(s.panel8, 1);
    EXPECT_EQ(widthUp(s), PreviewKind::Text);
    EXPECT_EQ(s.TextBorderWidth, 2);
    EXPECT_EQ(s.PenWidth, 14);
}

TEST(ToolboxState, TextWidthMovesOnlyWithColoursInUse)
{
    ToolboxState s;
    // Transparent with no border leaves no colour in use: the width panel is hidden, the palette
    // is off and widthUp is ignored.
    s.transparent = true;
    s.border = false;
    switchTool(s, ToolButton::Text);
    EXPECT_FALSE(s.panelSizeVisible);
    EXPECT_FALSE(s.paletteActive);
    EXPECT_FALSE(s.rBackChecked);
    EXPECT_EQ(widthUp(s), PreviewKind::Unchanged);
    EXPECT_EQ(s.TextBorderWidth, 1);

    // "bor." checked: the width panel comes with the border width and the
    // border radio.
    s.border = true;
    // After border or transparent changes, textChecksChanged is called to bring the radio, swatch
    // and width panel flags in line.
    textChecksChanged(s);
    EXPECT_TRUE(s.panelSizeVisible);
    EXPECT_TRUE(s.rBorderEnabled);
    EXPECT_TRUE(s.rBorderChecked);
    EXPECT_FALSE(s.rBackEnabled);
    EXPECT_TRUE(s.swatchVisible);
    EXPECT_EQ(widthUp(s), PreviewKind::Text);
    EXPECT_EQ(s.TextBorderWidth, 2);

    // Palette colours go to the checked target.
    EXPECT_EQ(applyPaletteColour(s, 0xFF112233u), PreviewKind::Text);
    EXPECT_EQ(s.TextBorderColor, 0xFF112233u);
    EXPECT_EQ(colourDialogStart(s), 0xFF112233u);

    // Opaque without a border makes the back colour the target, leaving the border colour as it
    // was.
    s.transparent = false;
    s.border = false;
    textChecksChanged(s);
    EXPECT_TRUE(s.rBackEnabled);
    EXPECT_TRUE(s.rBackChecked);
    EXPECT_FALSE(s.rBorderChecked);
    EXPECT_FALSE(s.panelSizeVisible);
    EXPECT_EQ(applyPaletteColour(s, 0xFF445566u), PreviewKind::Text);
    EXPECT_EQ(s.TextBackColor, 0xFF445566u);
    EXPECT_EQ(s.TextBorderColor, 0xFF112233u);

    s.transparent = true;
    textChecksChanged(s);
    EXPECT_FALSE(s.swatchVisible);
    EXPECT_FALSE(s.paletteActive);
    // With neither colour in use the palette does nothing and the colour dialog gets no start
    // colour.
    EXPECT_EQ(applyPaletteColour(s, 0xFF000001u), PreviewKind::Unchanged);
    EXPECT_FALSE(colourDialogStart(s).has_value());
}

TEST(ToolboxState, PaletteSetsThePenForPencilAndFigureOnly)
{
    ToolboxState s;
    switchTool(s, ToolButton::Figure);
    // For the figure tool a palette colour becomes the pen colour; for the eraser it is ignored.
    EXPECT_EQ(applyPaletteColour(s, 0xFF00AA00u), PreviewKind::Line);
    EXPECT_EQ(s.PenColor, 0xFF00AA00u);
    EXPECT_EQ(colourDialogStart(s), 0xFF00AA00u);
    switchTool(s, ToolButton::Erase);
    EXPECT_EQ(applyPaletteColour(s, 0xFF0000AAu), PreviewKind::Unchanged);
    EXPECT_EQ(s.PenColor, 0xFF00AA00u);
}
