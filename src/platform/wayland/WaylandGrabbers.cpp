/*
 * Two screen grabbers for Wayland. The screencopy one hands each rectangle straight to a
 * Screencopy object. The portal one asks PortalScreenshot for a picture of the whole desktop and
 * cuts the requested rectangle out of it with cutFromDesktop. Both turn the WorkAreaSource's
 * logical rectangles into picture pixels and merge them with workAreaOf, which falls back to the
 * whole screen. PortalGrabber::grab blocks on a local event loop until requestGrab's callback has
 * delivered, while requestGrab itself returns at once.
 */
#include "platform/wayland/WaylandGrabbers.h"

#include "platform/linux/PortalScreenshot.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cstring>

namespace orvex::wayland {

QImage cutFromDesktop(const QImage &desktop, const QRect &rect)
{
    if (desktop.isNull() || rect.isEmpty())
        return {};
    QImage part(rect.size(), QImage::Format_RGB32);
    if (part.isNull())
        return {};
    const QRect inside = rect & desktop.rect();
    // Only a rectangle reaching past the desktop needs clearing, since otherwise every row is
    // overwritten below. Example: for a 1920x1080 desktop and a rect of (1800,0,200,100), inside
    // is (1800,0,120,100), each row copies 480 bytes, and the last 80 columns stay zero, which is
    // black.
    if (inside != rect)
        std::memset(part.bits(), 0, std::size_t(part.sizeInBytes()));
    const QImage from = desktop.format() == QImage::Format_RGB32 ? desktop
                                                                 : desktop.convertToFormat(QImage::Format_RGB32);
    // A rect wholly outside the desktop makes inside a null QRect whose bottom is above its top,
    // so no row is copied and the result is all black.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::memcpy(part.scanLine(y - rect.top()) + 4 * (inside.left() - rect.left()),
                    from.constScanLine(y) + 4 * inside.left(), std::size_t(inside.width()) * 4);
    return part;
}

QRect workAreaOf(const QVector<QRect> &workspaces, QSize screen)
{
    const QRect all(QPoint(0, 0), screen);
    QRect area;
    for (const QRect &r : workspaces)
        area |= r;
    // Workspaces are clipped to the picture, and an empty union (none reported, or all outside)
    // becomes the whole picture.
    area &= all;
    return area.isEmpty() ? all : area;
}

// ---------------------------------------------------------------- screencopy

ScreencopyGrabber::ScreencopyGrabber(std::shared_ptr<WaylandDisplay> display, WorkAreaSource workAreas)
    : m_copy(std::make_unique<Screencopy>(std::move(display))), m_workAreas(std::move(workAreas))
{}

QSize ScreencopyGrabber::screenSize() const
{
    return m_copy->layout().size();
}

QRect ScreencopyGrabber::workArea() const
{
    const OutputLayout layout = m_copy->layout();
    QVector<QRect> pixels;
    if (m_workAreas)
        for (const QRect &r : m_workAreas())
            pixels.append(layout.toPixels(r));
    return workAreaOf(pixels, layout.size());
}

QImage ScreencopyGrabber::grab(const QRect &rect)
{
    QImage image;
    // On failure a null image is returned rather than whatever the copy left in the local image.
    if (!m_copy->copy(rect, image))
        return {};
    return image;
}

bool ScreencopyGrabber::grabInto(const QRect &rect, QImage &target)
{
    return m_copy->copy(rect, target);
}

// ---------------------------------------------------------------- portal

PortalGrabber::PortalGrabber(std::unique_ptr<PortalScreenshot> portal, WorkAreaSource workAreas)
    : m_portal(std::move(portal)), m_workAreas(std::move(workAreas))
{}

PortalGrabber::~PortalGrabber() = default;

QSize PortalGrabber::screenSize() const
{
    // Qt knows the outputs in logical units and their scale; the portal's
    // picture has the outputs' pixels.
    QRect all;
    for (QScreen *s : QGuiApplication::screens()) {
        const qreal dpr = s->devicePixelRatio();
        const QRect g = s->geometry();
        all |= QRect(int(g.x() * dpr), int(g.y() * dpr), int(g.width() * dpr), int(g.height() * dpr));
    }
    // Two 1920x1080 screens side by side at scale 1 give 3840x1080. A 1280x720 screen at scale 2
    // counts as 2560x1440.
    return QSize(all.right() + 1, all.bottom() + 1);
}

QRect PortalGrabber::workArea() const
{
    QVector<QRect> pixels;
    if (m_workAreas) {
        QScreen *primary = QGuiApplication::primaryScreen();
        // Every workspace is scaled by the primary screen's ratio, whichever output it lies on.
        const qreal dpr = primary ? primary->devicePixelRatio() : 1.0;
        for (const QRect &r : m_workAreas())
            pixels.append(QRect(int(r.x() * dpr), int(r.y() * dpr), int(r.width() * dpr), int(r.height() * dpr)));
    }
    return workAreaOf(pixels, screenSize());
}

QImage PortalGrabber::grab(const QRect &rect)
{
    QImage result;
    bool done = false;
    QEventLoop loop;
    requestGrab(rect, [&](QImage image) {
        result = std::move(image);
        done = true;
        loop.quit();
    });
    // If the delivery already ran inside requestGrab, exec must be skipped: a quit() issued before
    // exec() does not end a later exec, so the loop would wait forever.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

void PortalGrabber::requestGrab(const QRect &rect, GrabDelivery deliver)
{
    // The rect is captured by value because the answer comes after this call returns. The portal's
    // message is ignored, and a null desktop yields a null image through cutFromDesktop.
    m_portal->request([rect, deliver = std::move(deliver)](QImage desktop, const QString &) {
        deliver(cutFromDesktop(desktop, rect));
    });
}

} // namespace orvex::wayland
