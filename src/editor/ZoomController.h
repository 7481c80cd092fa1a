#pragma once

#include "document/OutlineLift.h"
#include "editor/tools/ZoomView.h"

#include <QObject>
#include <QPointer>
#include <QRect>

namespace orvex {

struct CaptureSession;
class CaptureViewController;
class TZoomForm;
class ViewShell;
struct Settings;

// The zoom window's glue: it keeps the window's ZoomSession, routes the
// window's pointer events and buttons through it, and applies the result to
// the capture (published pixels, history), the view and the toolbox (pen
// colour, swatch, eye dropper).
class ZoomController : public QObject {
    Q_OBJECT
public:
    ZoomController(const Settings &settings, CaptureSession &session, CaptureViewController &view, ViewShell &shell,
                   TZoomForm *form);
    ~ZoomController() override;

    TZoomForm *form() const { return m_form; }
    const ZoomSession &zoom() const { return m_zoom; }
    bool visible() const;

    // Shows the window with a fresh copy of `area` (in CaptureImage pixels,
    // right and bottom exclusive) at 100%, or hides it when it is shown.
    void toggle(const QRect &area);
    void show(const QRect &area);
    void hide();
    // BRefresh: the area follows a selection smaller than the view, both
    // copies are taken again from the capture.
    void BRefreshClick();
    // After a change made outside the window (strokes on the view, clears,
    // undo, redo, effects): what the window holds would otherwise be
    // published back over the change by the next pixel drawn in it.
    void refreshIfVisible();

signals:
    // The window went away (closed, or hidden by the zoom button or the end
    // of the view): the zoom button is released.
    void closed();

private:
    void DrawImageMouseDown(Qt::MouseButton button, QPoint at);
    void DrawImageMouseMove(QPoint at);
    void DrawImageMouseUp(Qt::MouseButton button, QPoint at);
    void apply(const ZoomUpdate &update);
    // A polygon's outline off the capture while the result lives.
    OutlineLift liftOutline();
    void ownByToolbox();
    ZoomTools tools() const;
    // ZoomArea cut to the picture; the whole picture when nothing is left.
    QRect usableArea(const QRect &area) const;

    const Settings &m_settings;
    CaptureSession &m_session;
    CaptureViewController &m_view;
    ViewShell &m_shell;
    QPointer<TZoomForm> m_form;
    ZoomSession m_zoom;
    // Which button started the drag: the other one's release is not the end.
    Qt::MouseButton m_dragButton = Qt::NoButton;
};

} // namespace orvex
