#pragma once

#include "editor/CaptureViewLogic.h"
#include "editor/Selection.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QFrame;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QToolButton;
class QWindow;

namespace orvex {

class TPictureBox;
class TInvertFrame;

// The floating editor toolbox "Screen Editor": the magnifier, the tool
// buttons, the option panel of the current tool, undo/redo and a status
// line.  It holds the tool choice and tells the capture view through
// signals; the view owns the picture, the selection and the history and
// feeds the toolbox's enabled states back through the setters below.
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
    void SpeedButShowEditorClick();

    // --- status line
    void setStatusText(const QString &text, Qt::Alignment alignment = Qt::AlignLeft);
    QString statusText() const;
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
    int magnifierLevel() const { return m_magnifierLevel; }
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

    // --- keys
    // While on (a part is selected), keys pressed in the toolbox are seen
    // here before any control: arrows and keypad 2/4/6/8 nudge the
    // selection, Delete and the keypad decimal point clear all.
    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool keyPreview() const { return m_keyPreview; }

    // --- controls
    QFrame *PanelZoom = nullptr;
    TPictureBox *Image1 = nullptr;
    TInvertFrame *Shape2 = nullptr;
    QWidget *Panel2 = nullptr;
    QFrame *CoolBar1 = nullptr;
    QWidget *ToolBar1 = nullptr;
    QToolButton *ButZoom = nullptr, *ButSelRect = nullptr, *ButPen = nullptr, *ButFigure = nullptr, *ButErase = nullptr,
                *ButStamp = nullptr, *ButText = nullptr, *ButPicture = nullptr, *ButGoody = nullptr, *ButPipi = nullptr,
                *ButClear = nullptr;
    QWidget *Panel5 = nullptr;
    QFrame *Panel9 = nullptr;
    TPictureBox *Image3 = nullptr;
    QWidget *PanelSelRect = nullptr;
    QToolButton *BRectangle = nullptr, *BRoundRect = nullptr, *BEllipse = nullptr, *BPolygon = nullptr;
    QWidget *ToolBar2 = nullptr;
    QToolButton *ButClearAll = nullptr, *ButUndo = nullptr, *ButRedo = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *StatusCaption = nullptr;
    QProgressBar *ProgressB = nullptr;
    QToolButton *SpeedButShowEditor = nullptr;

signals:
    // The user chose a tool (also when it was already chosen).
    void toolChanged(orvex::TEditorForm::Tool tool);
    // The user chose a selection shape (also the one already down).
    void selectionShapeChosen(orvex::TEditorForm::Shape shape);
    void clearRectangleClicked();
    void clearAllClicked();
    void undoClicked();
    void redoClicked();
    // A key went by while the key preview was on (Delete and the keypad
    // decimal point excepted): move the frame by (dx, dy) if it can go there
    // (see nudgeFrame), then take the selection from the frame, moved or not.
    void nudgeSelection(int dx, int dy);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildZoomPanel();
    void buildToolPanel();
    void buildStatusPanel();
    QToolButton *makeButton(QWidget *parent, const char *name, const QString &hint, const char *picture, bool checkable,
                            QSize size);
    void applyBounds();
    void placeShape2();
    void ToolSwitch(Tool tool);
    void ButSelRectClick();
    void ShapeButtonClick(Shape shape);
    bool FormKeyDown(const QKeyEvent *event);
    void FormMouseWheel(int delta);
    void Image1MouseMove();

    Tool m_tool = Tool::Select;
    Shape m_shape = Shape::Rectangle;
    QButtonGroup *m_toolGroup = nullptr;
    QButtonGroup *m_shapeGroup = nullptr;
    // The option panel of each tool; tools without one are absent.
    QHash<Tool, QWidget *> m_optionPanels;

    const QImage *m_magnifierSource = nullptr;
    QRgb m_magnifierBackground = 0xFF000000u;
    QPoint m_magnifierPoint;
    bool m_magnifierPointKnown = false;
    int m_magnifierLevel = 0;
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
