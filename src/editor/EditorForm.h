#pragma once

#include "document/Selection.h"
#include "editor/CaptureViewLogic.h"
#include "editor/tools/FigureTool.h"
#include "editor/tools/TextTool.h"
#include "editor/tools/ToolboxState.h"
#include "effects/EffectKind.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QWindow;

namespace orvex {

class TToolScrollArea;
class TMagnifierPanel;
class TPreviewPanel;
class TToolButtonPanel;
class TShapePanel;
class TSizePanel;
class TFigurePanel;
class TTextPanel;
class TPicturePanel;
class TGoodyPanel;
class TPalettePanel;
class THistoryBar;
class TStatusPanel;

// A text option that the open text box follows.
enum class TextBoxChange {
    Font,          // "Set font" chose a font
    Checks,        // "tran." or "bor." clicked
    PaletteColour, // a palette click (the box takes the back colour unless "tran.")
    DialogColour,  // the colour dialog's answer (the box takes the back colour)
};

// The floating editor toolbox "Screen Editor": the magnifier, the tool
// buttons, the option panel of the current tool, undo/redo and a status
// line.  It holds the tool choice and tells the capture view through
// signals; the view owns the picture, the selection and the history and
// feeds the toolbox's enabled states back through the setters below.
// Each part of the window is a panel of `editor/toolbox/` that owns its
// controls; this class puts them together, keeps the tool state they share
// and is the toolbox's one interface to the rest of the program.
class TEditorForm : public QWidget {
    Q_OBJECT
public:
    // The tools and selection shapes of the view's rules; the toolbox
    // offers every shape but None.
    using Tool = EditorTool;
    using Shape = SelectionShape;

    explicit TEditorForm(QWidget *parent = nullptr);
    ~TEditorForm() override;

    // Screen pixels per inch at creation; every size below is given at 96
    // and scaled with px().
    const int PPI;
    int px(int at96) const { return at96 * PPI / 96; }

    // --- window size: collapsed (magnifier and status line) or expanded
    bool isExpanded() const;
    // The outer size the window asks for, decorations included: 114 x 152
    // collapsed, 114 x 468 expanded (at 96 PPI).
    QSize boundsSize() const;
    // The size the window takes on a screen whose free area is `available`:
    // the asked size where it fits; on a lower screen as high as the free
    // area, and (expanded) wider by the tools' scroll bar.
    QSize fittedBoundsSize(QSize asked, QSize available) const;
    // Where a window frame goes to lie inside `available` (see ToolboxFit.h).
    static QPoint keptOnScreen(QRect frame, QRect available);
    void SpeedButShowEditorClick();

    // --- status line
    void setStatusText(const QString &text, Qt::Alignment alignment = Qt::AlignLeft);
    QString statusText() const;
    // The status line's hint (a loaded picture's full path); empty for none.
    // Every tool button but Picture takes it away.
    void setStatusHint(const QString &hint);
    Qt::Alignment statusAlignment() const;

    // --- magnifier
    // The picture the view shows, in view coordinates.  Kept by address (not
    // copied, so the view's drawing never detaches it); null turns it off.
    void setMagnifierSource(const QImage *source);
    // Colour for the parts of the square outside the picture (default black).
    void setMagnifierBackground(QRgb colour);
    // Shows the square around (x, y) of the source at the current level on
    // all of Image1, and remembers the point for wheel changes.
    void refreshMagnifier(int x, int y);
    int magnifierLevel() const;
    void setMagnifierLevel(int level);
    int wheelStep() const { return m_wheelStep; }
    const QImage &magnifierPicture() const;

    // --- tools and selection shapes
    Tool currentTool() const { return m_tool; }
    Shape currentShape() const { return m_shape; }
    // Presses a shape button as a click would (its signal is emitted).
    void pressShapeButton(Shape shape);
    // End of the capture view: Select tool and Rectangle shape, both chosen
    // as by a click (their signals are emitted), the zoom button released,
    // the toolbox hidden.
    void resetToSelectRectangle();
    // "Clear rectangle" works only while a part is selected.
    void setClearEnabled(bool on);
    // Undo needs an earlier picture than the current one, redo an undone one;
    // both only while undo is active.
    void updateUndoButtons(int undoCount, int redoCount, bool undoOn);
    void setUndoRedoEnabled(bool undo, bool redo);

    // --- a long effect: "Wait, plz!" over the line preview and the
    // progress bar, both shown at once (the work that follows holds the
    // event loop); off clears the preview.
    void showWaitText(bool on);
    void showProgress(int maximum);
    void setProgress(int position);
    void hideProgress();
    // The picture panel's flip box.
    void setFlipEnabled(bool on);
    // The floating picture's controls: the flip box and its choice, "Blend".
    void showPictureControls(bool flipEnabled, int flip, bool blendEnabled);
    // The zoom button follows the zoom window.
    void setZoomButtonDown(bool down);
    // The line preview's size in its own pixels (empty before it is laid
    // out); setPreviewPicture replaces it by a picture of that size,
    // showPreviewPicture draws `picture` at the top-left of a blank one.
    QSize previewSize() const;
    void setPreviewPicture(QImage picture);
    void showPreviewPicture(const QImage &picture);

    // --- the drawing tools' state (pen, text options, figure kind)
    const ToolboxState &toolboxState() const { return m_state; }
    DrawPen pen() const { return DrawPen{m_state.PenColor, m_state.PenWidth}; }
    FigureKind figureKind() const;
    bool eyeDropperOn() const { return m_state.eyeDropperOn; }
    TextStyle textStyle() const;
    // TextFont and its colour: what "Set font" chose (the text preview, the
    // open text box and the text drawn follow).  Black at start.
    QFont textFont() const { return m_textFont; }
    QRgb textColour() const { return m_textColour; }
    void setTextFont(const QFont &font);
    void setTextFont(const QFont &font, QRgb colour);
    // Colours from the settings at the start of a capture.
    void setDefaultColours(QRgb pen, QRgb textBorder, QRgb textBack);
    // The eye dropper was released: the colour it read (if any) goes to the
    // pen, and it is off until its button is pressed again.
    void endEyeDropper(std::optional<QRgb> colour);
    // The swatch shows a colour being read (eye dropper, palette hover).
    void showSwatchColour(QRgb colour);
    // The colour dialog's answer, applied as a palette click.
    void applyDialogColour(QRgb colour);
    // Presses a tool button as a click would.
    void pressToolButton(ToolButton button);
    void pressFigureButton(FigureKind kind);

    // --- keys
    // While on (a part is selected), keys pressed in the toolbox are seen
    // here before any control: arrows and keypad 2/4/6/8 nudge the
    // selection, Delete and the keypad decimal point clear all.
    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool keyPreview() const { return m_keyPreview; }
    // Seen before the key preview: the floating picture's keys (Enter, Esc,
    // ".", and in the flip box Delete too).  Answers whether the key was
    // used; `inFlipBox` when ComboBox1 has the focus.
    std::function<bool(int key, bool inFlipBox)> pictureKeys;

    // --- the panels the toolbox is built from (for the editor's own code
    // and its tests; everything else goes through the methods above)
    TMagnifierPanel *magnifierPanel() const { return m_magnifier; }
    TToolButtonPanel *toolButtons() const { return m_toolButtons; }
    TShapePanel *shapePanel() const { return m_shapePanel; }
    TSizePanel *sizePanel() const { return m_sizePanel; }
    TFigurePanel *figurePanel() const { return m_figurePanel; }
    TTextPanel *textPanel() const { return m_textPanel; }
    TPicturePanel *picturePanel() const { return m_picturePanel; }
    TGoodyPanel *goodyPanel() const { return m_goodyPanel; }
    TPalettePanel *palettePanel() const { return m_palettePanel; }
    THistoryBar *historyBar() const { return m_historyBar; }
    TStatusPanel *statusPanel() const { return m_statusPanel; }
    // Everything below the magnifier and above the status line, hidden while
    // collapsed, and the area that scrolls it on a low screen.
    QWidget *toolsArea() const { return Panel2; }
    TToolScrollArea *toolsScroll() const { return Panel2Scroll; }
    // The line (border) preview above the tool's options.
    TPreviewPanel *previewPanel() const { return m_preview; }

signals:
    // The user chose a tool (also when it was already chosen).
    void toolChanged(orvex::TEditorForm::Tool tool);
    // The user chose a selection shape (also the one already down).
    void selectionShapeChosen(orvex::TEditorForm::Shape shape);
    void clearRectangleClicked();
    // ButZoom: the zoom window opens or closes; the tool stays.
    void zoomClicked();
    void clearAllClicked();
    void undoClicked();
    void redoClicked();
    // A key went by while the key preview was on (Delete and the keypad
    // decimal point excepted): move the frame by (dx, dy) if it can go there
    // (see nudgeFrame), then take the selection from the frame, moved or not.
    void nudgeSelection(int dx, int dy);
    // A tool button was clicked; the toolbox has applied its own part of the
    // switch, the rest (polygon end, selection reset, key preview, pending
    // commits) is the view's.  Sent before toolChanged.
    void toolSwitched(const orvex::ToolSwitchSteps &steps);
    // Hooks for the parts built elsewhere: the Goodies buttons (an effect,
    // the "..." beside it for its dialog, "Transform"), the picture panel's
    // buttons, the arrow options and the font dialog.
    void effectClicked(orvex::EffectKind kind);
    void effectDialogClicked(orvex::EffectKind kind);
    void transformClicked();
    void selectPictureClicked();
    void blendPictureClicked();
    void blendPictureSetClicked();
    void mirrorChosen(int index);
    void arrowOptionsClicked(orvex::FigureKind kind);
    void setFontClicked();
    // A double click on the swatch: the colour dialog, starting at `start`;
    // its answer goes to applyDialogColour.
    void colourDialogWanted(QRgb start);
    // The eye dropper button (the clipboard picture's armed flag is dropped).
    void eyeDropperToggled(bool on);
    // The text tool's font, colours or "tran."/"bor." changed.
    void textBoxChanged(orvex::TextBoxChange change);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *Panel2 = nullptr;
    TToolScrollArea *Panel2Scroll = nullptr;
    TPreviewPanel *m_preview = nullptr;
    TMagnifierPanel *m_magnifier = nullptr;
    TToolButtonPanel *m_toolButtons = nullptr;
    TShapePanel *m_shapePanel = nullptr;
    TSizePanel *m_sizePanel = nullptr;
    TFigurePanel *m_figurePanel = nullptr;
    TTextPanel *m_textPanel = nullptr;
    TPicturePanel *m_picturePanel = nullptr;
    TGoodyPanel *m_goodyPanel = nullptr;
    TPalettePanel *m_palettePanel = nullptr;
    THistoryBar *m_historyBar = nullptr;
    TStatusPanel *m_statusPanel = nullptr;

    void buildToolsArea();
    void connectPanels();
    void ToolButtonClick(ToolButton button);
    void showState();
    void drawPreview(PreviewKind kind);
    void textChecksClicked(bool transparent, bool border);
    void applyBounds();
    void ToolSwitch(Tool tool);
    void ShapeButtonClick(Shape shape);
    bool FormKeyDown(const QKeyEvent *event);

    ToolboxState m_state;
    QFont m_textFont;
    QRgb m_textColour = 0xFF000000u;
    Tool m_tool = Tool::Select;
    Shape m_shape = Shape::Rectangle;
    // The option panel of each tool; tools without one are absent.
    QHash<Tool, QWidget *> m_optionPanels;

    int m_wheelStep = 40;
    bool m_keyPreview = false;

    // The native window whose key and wheel events are watched, the
    // decoration sizes the client area was last fitted to, and where the
    // window's frame goes when it is first shown.
    QPointer<QWindow> m_watchedWindow;
    QMargins m_fittedMargins;
    QPoint m_homePosition;
    bool m_framePlaced = false;
};

} // namespace orvex
