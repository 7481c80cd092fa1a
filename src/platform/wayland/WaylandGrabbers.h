#pragma once

#include "base/ScreenGrabber.h"
#include "platform/wayland/Screencopy.h"

#include <QRect>
#include <QVector>

#include <functional>
#include <memory>

namespace orvex {

class PortalScreenshot;

namespace wayland {

// The work area: the desktop less the bars, where the compositor tells
// (sway's workspaces), in logical units; empty when it does not.
using WorkAreaSource = std::function<QVector<QRect>()>;

// Copies straight from a wlroots compositor (sway and others offering
// wlr-screencopy): at once, any part, several outputs as one picture.
class ScreencopyGrabber : public ScreenGrabber {
public:
    ScreencopyGrabber(std::shared_ptr<WaylandDisplay> display, WorkAreaSource workAreas);

    QSize screenSize() const override;
    QRect workArea() const override;
    int bitsPerPixel() const override { return 32; }
    QImage grab(const QRect &rect) override;
    // Only the part asked for is copied, into buffers kept from the last
    // copy of the same size: cheap enough to repeat many times a second.
    bool grabInto(const QRect &rect, QImage &target) override;
    void setPointerInCopies(bool on) override { m_copy->setWithPointer(on); }

    Screencopy &screencopy() { return *m_copy; }

private:
    std::unique_ptr<Screencopy> m_copy;
    WorkAreaSource m_workAreas;
};

// Copies through the desktop's Screenshot portal (GNOME, KDE): the desktop
// answers later, perhaps after asking the user, with a picture of the whole
// desktop that is cut to the part asked for.
class PortalGrabber : public ScreenGrabber {
public:
    explicit PortalGrabber(std::unique_ptr<PortalScreenshot> portal, WorkAreaSource workAreas = {});
    ~PortalGrabber() override;

    QSize screenSize() const override;
    QRect workArea() const override;
    int bitsPerPixel() const override { return 32; }
    // Waits for the desktop's answer (a local event loop without user
    // input); requestGrab does not wait.
    QImage grab(const QRect &rect) override;
    void requestGrab(const QRect &rect, GrabDelivery deliver) override;

private:
    std::unique_ptr<PortalScreenshot> m_portal;
    WorkAreaSource m_workAreas;
};

// The part of a whole-desktop picture at rect, black where the picture ends.
QImage cutFromDesktop(const QImage &desktop, const QRect &rect);

// The work area in picture pixels: the union of the workspaces' rectangles,
// or the whole picture when there are none.
QRect workAreaOf(const QVector<QRect> &workspacesInPixels, QSize screen);

} // namespace wayland
} // namespace orvex
