/*
 * Drives the Hunter window. A 60 ms timer grabs the screen near the pointer into the frame at the
 * chosen scale, while the buttons, presses on the view and the global finish key start and stop
 * the hunt. FormShow resets all state and registers the finish key for as long as the window is
 * open. FormClose, guarded by m_open, stores the window size and releases the key. The form is
 * held through a QPointer, so handlers check whether it is gone. The output buttons work on
 * outputPicture() and are enabled only once a hunt has stopped.
 */
#include "hunter/HunterController.h"

#include "hunter/HunterForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QToolButton>

namespace orvex {

HunterController::HunterController(ScreenGrabber &screen, CursorSource &cursor, GlobalHotKeys &hotKeys,
                                   Settings &settings, PictureOutputs &outputs, THunterForm &form)
    : m_screen(screen), m_cursorSource(cursor), m_hotKeys(hotKeys), m_settings(settings), m_outputs(outputs),
      m_form(&form)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &HunterController::tick);
    connect(&m_hotKeys, &GlobalHotKeys::activated, this, &HunterController::HotKeyMessage);

    THunterForm *f = m_form;
    connect(f->ButCapture, &QToolButton::clicked, this, &HunterController::ButCaptureClick);
    connect(f->ComboBox1, &QComboBox::currentIndexChanged, this, &HunterController::ComboBox1Change);
    connect(f->ButCursor, &QToolButton::clicked, this, &HunterController::ButCursorClick);
    connect(f->ButSave, &QToolButton::clicked, this, &HunterController::ButSaveClick);
    connect(f->ButCopy, &QToolButton::clicked, this, &HunterController::ButCopyClick);
    connect(f->ButPrint, &QToolButton::clicked, this, &HunterController::ButPrintClick);
    connect(f->ButMail, &QToolButton::clicked, this, &HunterController::ButMailClick);
    connect(f->PaintHunter, &TPaintHunter::leftPressed, this, &HunterController::PaintHunterMouseDown);
    connect(f->PaintHunter, &TPaintHunter::leftReleased, this, &HunterController::PaintHunterMouseUp);
    connect(f->PaintHunter, &TPaintHunter::resized, this, &HunterController::Panel1Resize);
    connect(f, &THunterForm::closed, this, &HunterController::FormClose);
    // Esc ends a running hunt first; a second Esc closes the window.
    connect(f, &THunterForm::escapePressed, this, [this] {
        if (m_hunting)
            stopHunting();
        else if (m_form)
            m_form->reject();
    });
    m_geometry = HunterGeometry::forView(f->PaintHunter->pixelSize(), hunterScale(f->ComboBox1->currentIndex()));
    // The view paints straight from the frame's bitmap through this pointer, which is why the
    // destructor clears it.
    f->PaintHunter->setPicture(&m_frame.view());
}

HunterController::~HunterController()
{
    // The finish key is the system's again, whatever happened to the window.
    if (m_keyHeld)
        m_hotKeys.unregisterKey(FinishHotKeyId);
    // The window may outlive us; it must not paint our bitmap then.
    if (m_form)
        m_form->PaintHunter->setPicture(nullptr);
}

void HunterController::HunterItemClick()
{
    if (!m_form)
        return;
    // A non-empty reason means the screen cannot be read, and the window is not opened.
    if (!m_unavailable.isEmpty()) {
        QMessageBox::information(nullptr, QStringLiteral("Tessaly"), m_unavailable, QMessageBox::Ok);
        return;
    }
    FormShow();
    m_form->exec();
}

void HunterController::show()
{
    if (!m_form)
        return;
    FormShow();
    m_form->show();
}

QRgb HunterController::windowColour() const
{
    // With the form gone, white is used for any area the bitmap does not cover.
    return m_form ? m_form->palette().color(QPalette::Window).rgb() : 0xFFFFFFFFu;
}

void HunterController::FormShow()
{
    THunterForm *f = m_form;
    f->setWindowTitle(hunterCaption());
    QSize size(m_settings.HunterWidth, m_settings.HunterHeight);
    // A size stored on a larger screen still fits this one.
    if (const QScreen *screen = f->screen() ? f->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    // Growing to the minimum after shrinking to the screen lets the minimum win on a very small
    // screen.
    f->resize(size.expandedTo(f->minimumSize()));
    // Laying out now gives the view its new size before pixelSize() is read for the geometry
    // below.
    if (f->layout())
        f->layout()->activate();

    // A second show without a close in between may still hold the key; it is released here so that
    // it is registered afresh below.
    m_timer.stop();
    if (m_keyHeld)
        m_hotKeys.unregisterKey(FinishHotKeyId);
    m_keyHeld = false;

    m_geometry = HunterGeometry::forView(f->PaintHunter->pixelSize(), hunterScale(f->ComboBox1->currentIndex()));
    m_hunting = false;
    m_cursor.reset();
    f->showHunting(false);
    f->ButCursor->setChecked(false);

    f->PaintHunter->ShapeHunter.visible = true;
    placeMarker();
    m_frame.clear(f->PaintHunter->pixelSize(), windowColour());
    f->setOutputEnabled(false);
    showSize();

    m_finishKey = hunterFinishKey(m_settings);
    // Registration is attempted only for a non-zero key.
    m_keyHeld = m_finishKey.key != 0 && m_hotKeys.registerKey(FinishHotKeyId, m_finishKey.key, m_finishKey.modifiers);
    m_open = true;
    if (!m_keyHeld)
        // Once the window is up, so that the box stands in front of it.
        QTimer::singleShot(0, f, [this] { reportRefusedKey(); });
    f->raise();
    f->PaintHunter->update();
}

void HunterController::reportRefusedKey()
{
    // The window may have closed before this deferred call runs, and then nothing is shown.
    if (m_open && m_form)
        QMessageBox::critical(m_form, QStringLiteral("Tessaly"), hunterRefusalMessage(m_finishKey), QMessageBox::Yes);
}

void HunterController::FormClose()
{
    // A second closed signal without a FormShow in between does nothing.
    if (!m_open)
        return;
    m_open = false;
    if (m_form) {
        m_settings.HunterWidth = m_form->width();
        m_settings.HunterHeight = m_form->height();
    }
    if (m_keyHeld)
        m_hotKeys.unregisterKey(FinishHotKeyId);
    m_keyHeld = false;
    m_timer.stop();
    m_hunting = false;
    if (m_form)
        m_form->showHunting(false);
}

void HunterController::placeMarker()
{
    if (!m_form)
        return;
    m_form->PaintHunter->ShapeHunter.rect = m_geometry.marker();
    m_form->PaintHunter->update();
}

void HunterController::showSize()
{
    if (!m_form)
        return;
    const QSize view = m_form->PaintHunter->pixelSize();
    m_form->setStatusText(hunterSizeText(view.width(), view.height()));
}

void HunterController::Panel1Resize()
{
    if (!m_form)
        return;
    // The scale s is kept, and only the new view size feeds the geometry.
    m_geometry = HunterGeometry::forView(m_form->PaintHunter->pixelSize(), m_geometry.s);
    m_frame.fit(m_form->PaintHunter->pixelSize(), windowColour());
    showSize();
    placeMarker();
}

void HunterController::ComboBox1Change(int index)
{
    if (!m_form)
        return;
    // The bitmap is not redrawn here; while hunting, the next tick grabs at the new scale.
    m_geometry = HunterGeometry::forView(m_form->PaintHunter->pixelSize(), hunterScale(index));
    placeMarker();
}

void HunterController::startHunting(bool byMouse)
{
    THunterForm *f = m_form;
    if (!f)
        return;
    m_hunting = true;
    f->showHunting(true);
    showSize();
    f->setWindowTitle(byMouse ? hunterCaptionMouse() : hunterCaptionHunting(m_finishKey));
    // The scale list keeps the focus, so its arrow keys change the scale during the hunt. The
    // output buttons stay off until the hunt stops.
    f->ComboBox1->setEnabled(true);
    f->ComboBox1->setFocus();
    m_timer.start();
    f->setOutputEnabled(false);
}

void HunterController::stopHunting()
{
    m_timer.stop();
    m_hunting = false;
    if (THunterForm *f = m_form) {
        // The last grabbed picture stays in the bitmap, and the output buttons are enabled for it.
        f->setOutputEnabled(true);
        f->setWindowTitle(hunterCaption());
        f->showHunting(false);
    }
}

void HunterController::ButCaptureClick()
{
    if (m_hunting)
        stopHunting();
    else
        startHunting(false);
}

void HunterController::PaintHunterMouseDown()
{
    startHunting(true);
}

void HunterController::PaintHunterMouseUp()
{
    stopHunting();
}

void HunterController::HotKeyMessage(int id)
{
    // Held down, the key repeats: only the first press finds a hunt.
    if (id == FinishHotKeyId && m_open && m_hunting)
        stopHunting();
}

void HunterController::tick()
{
    THunterForm *f = m_form;
    if (!f)
        return;
    // The view may have changed its size or screen (scale) since the last
    // tick.
    const QSize view = f->PaintHunter->pixelSize();
    // Any difference, whatever its cause, rebuilds the geometry and fits the bitmap through
    // Panel1Resize before grabbing.
    if (HunterGeometry::forView(view, m_geometry.s) != m_geometry)
        Panel1Resize();
    m_frame.fit(view, windowColour());
    if (view.isEmpty())
        return;
    // The source rectangle comes from the pointer position and the geometry. Only a successful
    // grab is stretched onto the view.
    const QRect source = m_geometry.sourceRect(m_cursorSource.position());
    if (m_screen.grabInto(source, m_frame.grabBuffer(source.size())))
        m_frame.showGrab();
    // The grab replaced the bitmap's pixels, so the cursor picture is drawn again on every tick.
    if (m_cursor)
        m_frame.drawCursor(m_cursor->image, m_geometry.cursorAt(m_cursor->hotSpot));
    f->PaintHunter->update();
}

void HunterController::ButCursorClick()
{
    THunterForm *f = m_form;
    if (!f)
        return;
    // Unchecking drops the cursor picture and brings the marker back. A cursor already drawn stays
    // in the bitmap until the next grab replaces it.
    if (!f->ButCursor->isChecked()) {
        m_cursor.reset();
        f->PaintHunter->ShapeHunter.visible = true;
        f->PaintHunter->update();
        return;
    }
    std::optional<CursorPicture> cursor = m_cursorSource.currentCursor();
    // When there is no cursor picture to show, the button pops back up and nothing else changes.
    if (!cursor || cursor->image.isNull()) {
        f->ButCursor->setChecked(false);
        return;
    }
    // The pointer's picture is in screen pixels, as the view is.
    cursor->image.setDevicePixelRatio(1);
    m_cursor = cursor;
    // The marker is hidden while the cursor picture stands in for it.
    f->PaintHunter->ShapeHunter.visible = false;
    m_frame.drawCursor(m_cursor->image, m_geometry.cursorAt(m_cursor->hotSpot));
    f->PaintHunter->update();
}

QImage HunterController::outputPicture() const
{
    // With the form gone, the bitmap's own size is used, so the picture is an unchanged copy of
    // the bitmap.
    const QSize view = m_form ? m_form->PaintHunter->pixelSize() : m_frame.view().size();
    return m_frame.picture(view, windowColour());
}

void HunterController::ButSaveClick()
{
    const QImage picture = outputPicture();
    if (m_settings.QuickSaving)
        m_outputs.saveQuickly(picture, PictureSource::Hunter);
    else
        m_outputs.saveWithDialog(picture, PictureSource::Hunter);
    if (m_form) {
        // Both tool bars are repainted after the save, which may have shown a dialog over them.
        m_form->ToolBar1->update();
        m_form->ToolBar2->update();
    }
    showSize();
}

void HunterController::ButCopyClick()
{
    showSize();
    // The clipboard gets a 24-bit copy.
    m_outputs.copy(outputPicture().convertToFormat(QImage::Format_BGR888), PictureSource::Hunter);
}

void HunterController::ButPrintClick()
{
    showSize();
    const QImage picture = outputPicture();
    // The picture is converted to 24 bits only when the screen is 24 bits deep; otherwise it is
    // printed in its own 32-bit format.
    m_outputs.print(m_screen.bitsPerPixel() == 24 ? picture.convertToFormat(QImage::Format_BGR888) : picture,
                    PictureSource::Hunter);
}

void HunterController::ButMailClick()
{
    m_outputs.mail(outputPicture(), PictureSource::Hunter);
    if (m_form) {
        m_form->ToolBar1->update();
        m_form->ToolBar2->update();
    }
    showSize();
}

} // namespace orvex
