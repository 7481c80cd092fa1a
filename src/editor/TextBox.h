#pragma once

#include "editor/tools/TextTool.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

namespace orvex {

struct CaptureSession;
struct Settings;
class TEditorForm;

// Edit1: the text tool's entry box over the capture view.  A flat
// single-line edit; Enter and Esc are taken here and reported, and a left
// drag on it moves it within its parent.
class TTextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TTextEdit(QWidget *parent);

signals:
    void enterPressed();
    void escapePressed();
    // A left press starts a drag; the pointer has since moved by `moved`
    // (widget units, unrounded: at a scale of 2 half a unit is a pixel).
    void dragStarted();
    void dragged(QPointF moved);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF m_grab;
    bool m_dragging = false;
};

// The text tool on the view: where Edit1 opens, what it looks like, and what
// Enter, Esc, a tool switch, "Clear All", Undo and the toolbox's text
// options do with it.  The box is kept in picture pixels (ScreenPaint's
// pixels) and Edit1 is placed over them at the view's scale, with a font
// scaled to match, so that what is typed shows at the size it is drawn.
class TextBoxController : public QObject {
    Q_OBJECT
public:
    TextBoxController(const Settings &settings, CaptureSession &session, QWidget *screenPaint);

    void setEditor(TEditorForm *editor) { m_editor = editor; }

    // The entry box, built on first use: a run that never types a text
    // need not load the fonts it would show.
    TTextEdit *Edit1();

    bool isOpen() const { return m_tool.isOpen(); }
    // The box in picture pixels.
    QRect box() const { return m_tool.box(); }
    const TextTool &tool() const { return m_tool; }

    // Release with the Text tool at `pos` (picture pixels): Edit1 is shown
    // there with the toolbox's font and colours and gets the focus.  The
    // returned step records the unchanged picture.
    ToolResult open(QPoint pos);
    // Enter in Edit1 (also a tool switch or a paste with the box open): the
    // text is drawn into the capture; nothing when the box is closed or
    // empty.  Edit1 is hidden either way.
    ToolResult commit();
    // Esc in Edit1.
    void escape();
    // "Clear All", Undo, the end of the view or a new capture: the box closes
    // unconfirmed; its text stays for the next box.
    void drop();

    // The Options dialog's TextWidth.
    void setWidth(int width);
    // A shown Edit1 is repainted and takes the focus.
    void focusIfShown();

    // The toolbox's text options changed: font, colours, "tran."/"bor.".
    void fontChanged();
    void backColourChanged(bool unlessTransparent);

signals:
    // Enter in Edit1 drew (or did not draw) the text: the view applies the
    // step (repaint, history).
    void committed(const orvex::ToolResult &result);

private:
    void place();
    void applyLook();
    void closeBox();
    void hideBox();
    bool boxHidden() const { return !m_edit || m_edit->isHidden(); }
    int boxHeight() const;
    qreal scale() const;
    // The toolbox's text options (the defaults without a toolbox).
    TextStyle textStyle() const;

    const Settings &m_settings;
    CaptureSession &m_session;
    QWidget *m_screenPaint;
    TTextEdit *m_edit = nullptr;
    QPointer<TEditorForm> m_editor;
    TextTool m_tool;
    QRgb m_boxColour = 0xFFFFFFFFu;
    QPoint m_dragFrom; // the box's corner when the drag began
};

// The font Edit1 shows at the view's `scale` so that its text has the pixel
// size `font` gives when drawn into the picture.
QFont fontAtScale(const QFont &font, qreal scale);

// The height of the pointer shape, in screen pixels, that places the box a
// quarter of it above the click.
int pointerHeight(qreal scale);

} // namespace orvex
