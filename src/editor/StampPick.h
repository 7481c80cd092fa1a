#pragma once

#include "editor/ViewTool.h"
#include "editor/tools/StampTool.h"

#include <QObject>

#include <memory>

namespace orvex {

class CaptureViewController;

// The Stamp tool on the view: Alt and a drag pick the stamp from what the
// view shows, a click puts it down.  While Alt is held over the view with
// this tool, the view holds the pointer (see holdPointer).  The stamp
// outlives the capture it came from.
class StampViewTool final : public ViewTool {
public:
    explicit StampViewTool(CaptureViewController &view);
    ~StampViewTool() override;

    // A click: the stamp goes down there (or the message that there is none).
    void release(QPoint pos) override;
    // The end of an Alt-drag: the stamp is what the view shows inside the
    // selection just made.
    void take();
    const StampTool &stamp() const { return m_stamp; }
    // The toolbox's preview shows the stamp's top-left part; empty while
    // there is none.
    void showPreview();
    void holdPointer(bool altDown);
    // Alt is watched program-wide only while the Stamp tool is chosen.
    void watchAlt(bool on);

private:
    void altSeen(QObject *watched, QEvent *event);

    CaptureViewController &m_view;
    StampTool m_stamp;
    // The frame shows a picked stamp's rectangle (until the next stamping).
    bool m_frameShown = false;
    bool m_pointerHeld = false;
    std::unique_ptr<QObject> m_altWatcher;
};

} // namespace orvex
