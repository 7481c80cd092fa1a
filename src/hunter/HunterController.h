#pragma once

#include "base/CursorSource.h"
#include "base/GlobalHotKeys.h"
#include "base/PictureOutputs.h"
#include "base/ScreenGrabber.h"
#include "base/Settings.h"
#include "hunter/HunterFrame.h"
#include "hunter/HunterGeometry.h"
#include "hunter/HunterText.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace orvex {

class THunterForm;

// The Hunter: while hunting, every 60 ms the screen around the pointer is
// copied, enlarged onto the view bitmap and shown; when the hunt stops the
// last picture stays, for Save, Copy, Print and Send e-mail.  Hunting starts
// with Capture or a left press on the view, and stops with Capture, the
// finish hot key (registered only while the window is open) or the
// release of the button.
class HunterController : public QObject {
    Q_OBJECT
public:
    // The finish key's id among the program's global hot keys.
    static constexpr int FinishHotKeyId = 1006;
    static constexpr int TickMs = 60;

    HunterController(ScreenGrabber &screen, CursorSource &cursor, GlobalHotKeys &hotKeys, Settings &settings,
                     PictureOutputs &outputs, THunterForm &form);
    ~HunterController() override;

    // The tray's "Hunter": the window, modally; returns when it closes.
    void HunterItemClick();
    // The same window without a modal loop of its own.
    void show();
    THunterForm &form() const { return *m_form; }

    // Where the screen cannot be read live (some Wayland desktops), the
    // command is disabled and this says why; empty where the Hunter works.
    QString unavailableReason() const { return m_unavailable; }
    void setUnavailableReason(const QString &reason) { m_unavailable = reason; }

    bool hunting() const { return m_hunting; }
    bool cursorShown() const { return m_cursor.has_value(); }
    const HunterGeometry &geometry() const { return m_geometry; }
    // The view bitmap, in the view's device pixels.
    const QImage &viewBitmap() const { return m_frame.view(); }
    // The picture the output buttons hand on: what the view shows.
    QImage outputPicture() const;

    // One tick: copy, stretch, cursor, repaint.  The timer calls it; a
    // benchmark may too.
    void tick();

    // The window's handlers.
    void FormShow();
    void FormClose();
    void Panel1Resize();
    void ButCaptureClick();
    void ComboBox1Change(int index);
    void ButCursorClick();
    void PaintHunterMouseDown();
    void PaintHunterMouseUp();
    void ButSaveClick();
    void ButCopyClick();
    void ButPrintClick();
    void ButMailClick();
    void HotKeyMessage(int id);

private:
    void startHunting(bool byMouse);
    void stopHunting();
    void placeMarker();
    void showSize();
    QRgb windowColour() const;
    void reportRefusedKey();

    ScreenGrabber &m_screen;
    CursorSource &m_cursorSource;
    GlobalHotKeys &m_hotKeys;
    Settings &m_settings;
    PictureOutputs &m_outputs;
    QPointer<THunterForm> m_form;
    QTimer m_timer;
    HunterFrame m_frame;
    HunterGeometry m_geometry;
    HunterFinishKey m_finishKey;
    bool m_keyHeld = false;
    bool m_open = false;
    bool m_hunting = false;
    // The cursor picture while Cursor is down.
    std::optional<CursorPicture> m_cursor;
    QString m_unavailable;
};

} // namespace orvex
