#include "capture/CaptureController.h"

#include "capture/CaptureEngine.h"

#include <QPainter>
#include <QTimer>

namespace orvex {

CaptureController::CaptureController(Platform &platform, const Settings &settings, CaptureSession &session,
                                     CaptureShell &shell, QObject *parent)
    : QObject(parent), m_platform(platform), m_settings(settings), m_session(session), m_shell(shell)
{
    const QRect work = m_platform.screen->workArea();
    m_workAreaHeight = work.isValid() ? work.bottom() + 1 - work.top() : m_platform.screen->screenSize().height();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("CaptureTimer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &CaptureController::CountdownTick);
}

bool CaptureController::countdownActive() const
{
    return m_timer->isActive();
}

void CaptureController::registerCommands(CommandRegistry &commands)
{
    commands.add(Command::CaptureDesktop, [this] { CatchScreenClick(); });
    commands.add(Command::CaptureWindow, [this] { CaptureClick(); });
    commands.add(Command::SendToFile, [this] { SendItemClick(); });
    commands.add(Command::UndoCapture, [this] { UndoClick(); });
}

void CaptureController::takeCursorPicture()
{
    if (!m_settings.WithCursor || m_session.CursorImageTaken)
        return;
    m_session.CursorImageTaken = true;
    if (m_settings.CustomCursor && !m_settings.CursorFile.isEmpty())
        if (auto fromFile = loadCursorFile(m_settings.CursorFile)) {
            m_session.CursorImages = *fromFile;
            return;
        }
    // A custom cursor that cannot be loaded falls back to the pointer's own
    // picture, silently.
    if (auto current = m_platform.cursor->currentCursor())
        m_session.CursorImages = iconFromArgb(current->image, current->hotSpot);
}

void CaptureController::startCountdown()
{
    m_shell.showCountdown(m_settings.CaptureDelay);
    m_session.CountdownValue = m_settings.CaptureDelay;
    m_timer->start();
    m_shell.commandsChanged();
}

void CaptureController::CatchScreenClick()
{
    if (m_session.phase != CapturePhase::Idle || m_grabPending)
        return;
    m_shell.setPickHints(false);
    takeCursorPicture();
    if (m_settings.CaptureDelay > 0) {
        m_session.phase = CapturePhase::DesktopCountdown;
        startCountdown();
        return;
    }
    m_session.phase = CapturePhase::DesktopView;
    DesktopGrab();
}

void CaptureController::CaptureClick()
{
    if (m_session.phase != CapturePhase::Idle || m_grabPending)
        return;
    // A desktop that keeps its windows to itself: the window can still be
    // selected in a capture of the whole desktop.
    if (!m_platform.capabilities.listsWindows) {
        if (m_shell.confirm(noWindowListText()))
            CatchScreenClick();
        return;
    }
    m_shell.setPickHints(true);
    if (m_settings.CaptureDelay > 0) {
        m_session.phase = CapturePhase::WindowCountdown;
        startCountdown();
        return;
    }
    m_session.phase = CapturePhase::WindowView;
    WindowGrab();
}

void CaptureController::CountdownTick()
{
    if (!m_session.CountdownRunning())
        return;
    const CountdownStep step = countdownTick(m_session.CountdownValue, m_settings.CaptureDelay);
    m_shell.showCountdown(step.shown);
    if (!step.finished)
        return;
    m_shell.setTrayPicture(ShellPort::TrayPicture::Application);
    m_timer->stop();
    if (m_session.phase == CapturePhase::WindowCountdown) {
        m_session.phase = CapturePhase::WindowView;
        WindowGrab();
    } else {
        m_session.phase = CapturePhase::DesktopView;
        DesktopGrab();
    }
}

// ------------------------------------------------------------- grabs

void CaptureController::DesktopGrab()
{
    const QSize screen = m_platform.screen->screenSize();
    const QRect area(0, 0, screen.width(), m_settings.WithTaskBar ? screen.height() : m_workAreaHeight);
    m_grabPending = true;
    m_shell.commandsChanged();
    // Where we cannot see the pointer, the desktop draws it into the copy.
    if (!m_platform.capabilities.knowsPointer)
        m_platform.screen->setPointerInCopies(m_settings.WithCursor);
    m_platform.screen->requestGrab(area, [this, area](QImage shot) { deliverDesktop(area, std::move(shot)); });
}

void CaptureController::deliverDesktop(const QRect &area, QImage shot)
{
    m_grabPending = false;
    if (m_session.phase != CapturePhase::DesktopView)
        return; // undone while the copy was on its way
    if (shot.isNull()) {
        // A desktop that asks first may be told no: a black picture shown,
        // or saved by "/s", would pass that off as a capture.
        grabFailed();
        return;
    }
    const IconImage *cursor = m_settings.WithCursor && m_session.CursorImages && m_platform.capabilities.knowsPointer
                                  ? &*m_session.CursorImages
                                  : nullptr;
    DesktopCapture capture = prepareDesktopCapture(std::move(shot), m_session.FlipMode, cursor,
                                                   m_platform.cursor->position(),
                                                   QPoint(m_settings.HotSpotX, m_settings.HotSpotY));
    m_session.CaptureImage = std::move(capture.CaptureImage);
    m_session.OriginalImage = std::move(capture.OriginalImage);
    m_session.History = EditHistory(m_settings.UndoLevels, m_settings.UndoOn);
    m_session.History.addFirstSnapshot(m_session.CaptureImage);

    m_shell.showDesktopView(area, m_settings.WithTaskBar);
    if (m_settings.SoundOn)
        m_platform.sound->playCapture();
    m_shell.showToolbox();
    m_shell.commandsChanged();
    m_shell.captureFinished(true);
}

void CaptureController::WindowGrab()
{
    std::optional<NativeWindow> target = m_platform.windows->activeWindow();
    if (!target || m_shell.ownWindowInFront(*target))
        target = m_platform.windows->taskbarWindow();
    QRect r;
    QVector<WindowInfo> tree;
    if (target) {
        tree = m_platform.windows->windowTree(*target);
        if (auto rect = m_platform.windows->windowRect(*target))
            r = *rect;
    }
    if (r.isEmpty()) {
        // Neither a window in front nor a taskbar: the desktop itself.
        r = QRect(QPoint(0, 0), m_platform.screen->screenSize());
        tree.clear();
    }
    m_grabPending = true;
    m_shell.commandsChanged();
    m_platform.screen->requestGrab(r, [this, r, tree](QImage shot) { deliverWindow(r, tree, std::move(shot)); });
}

void CaptureController::deliverWindow(const QRect &r, const QVector<WindowInfo> &tree, QImage shot)
{
    m_grabPending = false;
    if (m_session.phase != CapturePhase::WindowView)
        return;
    if (shot.isNull()) {
        grabFailed();
        return;
    }
    const QSize screen = m_platform.screen->screenSize();
    const FrameRect &frame = m_session.View.Shape1.bounds;
    const WindowGrabLayout layout = computeWindowGrabLayout(screen.width(), m_workAreaHeight, r,
                                                            QPoint(frame.left, frame.top));

    WindowRecord self{tree.isEmpty() ? QString() : tree.first().className, r};
    QVector<WindowRecord> children;
    for (int i = 1; i < tree.size(); ++i)
        children.append({tree[i].className, tree[i].bounds});
    m_session.WindowList = buildWindowList(self, children);

    // The picture is one pixel wider and higher than the window; what the
    // window does not cover stays black.
    m_session.CaptureImage = QImage(layout.viewSize, QImage::Format_RGB32);
    m_session.CaptureImage.fill(Qt::black);
    if (!shot.isNull()) {
        QPainter p(&m_session.CaptureImage);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, shot);
    }
    m_session.OriginalImage = m_session.CaptureImage.copy();

    m_shell.showWindowView(layout);
    if (m_settings.SoundOn)
        m_platform.sound->playCapture();
    m_shell.commandsChanged();
    // A window capture started from the command line keeps the whole
    // window; only a desktop capture takes the part rectangle.
    m_shell.captureFinished(false);
}

void CaptureController::grabFailed()
{
    m_session.phase = CapturePhase::Idle;
    m_session.WindowList.clear();
    m_shell.setPickHints(false);
    m_shell.commandsChanged();
    m_shell.showError(QStringLiteral("The screen could not be read: the desktop refused or did not answer."), false);
    m_shell.captureFailed();
}

// ------------------------------------------------------------- undo

void CaptureController::UndoClick()
{
    m_session.History.clear();
    m_session.WindowList.clear();
    const bool counting = m_session.CountdownRunning();
    const bool shown = m_session.viewShown();
    if (counting) {
        m_timer->stop();
        m_shell.setTrayPicture(ShellPort::TrayPicture::Application);
    }
    if (shown)
        m_shell.endView();
    m_session.phase = CapturePhase::Idle;
    if (shown) {
        m_session.CaptureImage = QImage();
        m_session.OriginalImage = QImage();
    }
    m_shell.commandsChanged();
}

// ------------------------------------------------------------- send

void CaptureController::endSend()
{
    m_sending = false;
    m_shell.setOpenDialog(DialogMarker::None);
    m_shell.commandsChanged();
}

void CaptureController::SendItemClick()
{
    if (m_sending || m_session.phase != CapturePhase::Idle || m_grabPending)
        return;
    m_sending = true;
    m_shell.commandsChanged();

    const QSize screen = m_platform.screen->screenSize();
    QRect source;
    if (m_settings.SendActiveWindow) {
        std::optional<NativeWindow> target = m_platform.windows->activeWindow();
        std::optional<QRect> rect;
        // Where the windows cannot be listed, the whole desktop in the
        // window's place would pass it off as the window.
        if (m_platform.capabilities.listsWindows) {
            if (target && !m_shell.ownWindowInFront(*target))
                rect = m_platform.windows->windowRect(*target);
            else
                rect = QRect(QPoint(0, 0), screen); // the desktop window
        }
        if (!rect || rect->isEmpty()) {
            m_shell.showError(QStringLiteral("Cannot find the top window."), true);
            endSend();
            // A command line's "/x" still ends the run, as a failure.
            m_shell.sendFinished(true);
            return;
        }
        source = *rect;
    } else {
        source = sendPartRect(m_settings);
    }
    if (source.width() <= 0 || source.height() <= 0) {
        // Equal edges: nothing to write, but the send still ends as usual
        // (sound, the command line's "/x").
        finishSend(false);
        return;
    }
    const QRect visible = source.intersected(
        sendCopiedArea(screen, m_workAreaHeight, m_settings.SendActiveWindow, m_settings.WithTaskBar));
    if (visible.isEmpty()) {
        deliverSend(source, visible, QImage());
        return;
    }
    m_grabPending = true;
    m_platform.screen->requestGrab(
        visible, [this, source, visible](QImage shot) { deliverSend(source, visible, std::move(shot)); });
}

void CaptureController::deliverSend(const QRect &source, const QRect &visible, QImage shot)
{
    m_grabPending = false;
    // Only the screen's copied area is taken; the rest of the part keeps the
    // new picture's black.
    QImage picture(source.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (!shot.isNull()) {
        QPainter p(&picture);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(visible.topLeft() - source.topLeft(), shot);
    }
    flipImage(picture, m_session.FlipMode);
    // A failed write was shown; a command-line run still ends ("/x"), with
    // a status that tells the failure.
    finishSend(!m_shell.writeSentPicture(std::move(picture)));
}

void CaptureController::finishSend(bool failed)
{
    if (!failed && m_settings.SoundOn)
        m_platform.sound->playCapture();
    endSend();
    m_shell.sendFinished(failed);
}

} // namespace orvex
