// "Send to file": a screen part or the active window written straight to a
// file under the next quick-save name, without showing anything.

#include "app/MainForm.h"
#include "app/CommandLine.h"
#include "capture/CaptureEngine.h"
#include "output/SaveNaming.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>

namespace orvex {

void TMainForm::SendItemClick()
{
    if (SendInProgress || CaptureShown || WindowPickMode || CountdownRunning)
        return;
    struct Guard {
        TMainForm &f;
        ~Guard()
        {
            f.SendInProgress = false;
            f.OpenDialogMarker = DialogMarker::None;
        }
    } guard{*this};
    SendInProgress = true;

    const QSize screen = m_platform.screen->screenSize();
    QRect source;
    if (settings.SendActiveWindow) {
        std::optional<NativeWindow> target = m_platform.screen->activeWindow();
        std::optional<QRect> rect;
        if (target && !ownWindowInFront(*target))
            rect = m_platform.screen->windowRect(*target);
        else
            rect = QRect(QPoint(0, 0), screen); // the desktop window
        if (!rect || rect->isEmpty()) {
            QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), QStringLiteral("Cannot find the top window."),
                                  QMessageBox::Yes);
            return;
        }
        source = *rect;
    } else {
        source = QRect(settings.PartLeft, settings.PartTop, settings.PartRight - settings.PartLeft,
                       settings.PartBottom - settings.PartTop);
    }
    if (source.width() <= 0 || source.height() <= 0) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Tessaly"),
            QStringLiteral("The part of the screen to send is empty; check its edges in the options."),
            QMessageBox::Ok);
        return;
    }

    // Only the screen's copied area (the work area unless the taskbar is
    // included) is taken; the rest of the part keeps the new picture's black.
    const QRect copied(0, 0, screen.width(),
                       settings.SendActiveWindow || settings.WithTaskBar ? screen.height() : WorkAreaHeight);
    SendImage = QImage(source.size(), QImage::Format_RGB32);
    SendImage.fill(Qt::black);
    const QRect visible = source.intersected(copied);
    if (!visible.isEmpty()) {
        const QImage shot = m_platform.screen->grab(visible);
        if (!shot.isNull()) {
            QPainter p(&SendImage);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(visible.topLeft() - source.topLeft(), shot);
        }
    }
    flipImage(SendImage, FlipMode);

    LastSaveName = QuickSaveFileName();
    const ImageFormat format = formatFromDefault(settings.DefaultFormat);
    bool write = true;
    if (!settings.QuickSaving)
        write = runFormatOptions(format, SendImage, DialogMarker::FormatOptions);
    if (write) {
        QImage picture = SendImage;
        if (!writeImageFile(format, picture, LastSaveName))
            return; // the error was shown; no sound, "/x" not honoured
    }
    if (settings.SoundOn)
        m_platform.sound->playCapture();
    if (commandLineExits(CommandLine)) {
        endProgramNow();
        return;
    }
    CommandLine.clear();
}

} // namespace orvex
