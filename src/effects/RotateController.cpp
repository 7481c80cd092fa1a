/*
 * Drives the Transform window. open asks for the selection once and loads it into a
 * TransformState. Rotate and Resize rebuild that state's result from its copy, while Save and Copy
 * hand the result to PictureOutputs. The width and height boxes pass every edit through a
 * SizeLink. The link may correct the edited box and give the other box a value, and setLinkedBox
 * writes that value so the other box's handler still runs. Running out of memory and zero sizes
 * end in a modal error box.
 */
#include "effects/RotateController.h"

#include "effects/RotateForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <new>

namespace orvex {

namespace {

// The hourglass while a picture is made; the arrow comes back however the
// making ends.
struct BusyCursor {
    // The destructor runs while a std::bad_alloc unwinds, before the catch block shows its
    // message, so the normal cursor is back by then.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

QColor colourOf(Colour c)
{
    // Colour holds red in its low byte, then green, then blue. Example: 0x00FF0000 becomes
    // QColor(0, 0, 255).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

RotateController::RotateController(const Settings &settings, PictureOutputs &outputs, TRotateForm &form,
                                   QObject *parent)
    : QObject(parent), m_settings(settings), m_outputs(outputs), m_form(form)
{
    connect(m_form.ButRotate, &QToolButton::clicked, this, &RotateController::ButRotateClick);
    connect(m_form.ButResize, &QToolButton::clicked, this, &RotateController::ButResizeClick);
    connect(m_form.ButSave, &QToolButton::clicked, this, &RotateController::ButSaveClick);
    connect(m_form.ButCopy, &QToolButton::clicked, this, &RotateController::ButCopyClick);
    connect(m_form.CSpinEditWidth, &QSpinBox::valueChanged, this, &RotateController::CSpinEditWidthChange);
    connect(m_form.CSpinEditHeight, &QSpinBox::valueChanged, this, &RotateController::CSpinEditHeightChange);
}

void RotateController::open(const std::function<QImage()> &selection)
{
    // An open window keeps its copy, and the selection callback is not called.
    if (m_form.isVisible()) {
        m_form.raise();
        m_form.activateWindow();
        return;
    }
    bool loaded = false;
    try {
        // An empty callback loads a null QImage.
        loaded = m_state.load(selection ? selection() : QImage());
    } catch (const std::bad_alloc &) {
        message(QStringLiteral("Out of memory"));
        return;
    }
    if (!loaded) {
        message(QStringLiteral("Bitmap's size is not correct."));
        return;
    }
    // The link takes the new copy's ratio before the boxes are set, so the handlers those writes
    // trigger already use it.
    m_link.reset(m_state.AspectRatio());
    const QImage &copy = m_state.TransformOriginal();
    // The boxes take the copy's size unlinked; their handlers run and arm
    // the link for the user's first edit.
    setLinkedBox(m_form.CSpinEditWidth, copy.width(), &RotateController::CSpinEditWidthChange);
    setLinkedBox(m_form.CSpinEditHeight, copy.height(), &RotateController::CSpinEditHeightChange);
    showResult();
    m_form.show();
    m_form.raise();
    m_form.activateWindow();
}

void RotateController::ButRotateClick()
{
    // Nothing has been loaded yet.
    if (m_state.TransformOriginal().isNull())
        return;
    try {
        BusyCursor busy;
        m_state.rotate(m_form.CSpinEdit1->value(), colourOf(m_settings.BackgroundColor));
    } catch (const std::bad_alloc &) {
        message(QStringLiteral("Out of memory"));
        return;
    }
    showResult();
}

void RotateController::ButResizeClick()
{
    if (m_state.TransformOriginal().isNull())
        return;
    const int width = readBox(m_form.CSpinEditWidth);
    const int height = readBox(m_form.CSpinEditHeight);
    // A zero in either box stops the resize, and the state is not touched.
    if (width == 0 || height == 0) {
        message(QStringLiteral("Too small size for image"));
        return;
    }
    try {
        BusyCursor busy;
        m_state.resize(width, height);
    } catch (const std::bad_alloc &) {
        message(QStringLiteral("Out of memory"));
        return;
    }
    showResult();
}

void RotateController::ButSaveClick()
{
    const QImage &result = m_state.TransformResult();
    if (result.isNull())
        return;
    // The QuickSaving setting chooses between saving straight away and asking first.
    if (m_settings.QuickSaving)
        m_outputs.saveQuickly(result, PictureSource::RotateWindow);
    else
        m_outputs.saveWithDialog(result, PictureSource::RotateWindow);
}

void RotateController::ButCopyClick()
{
    const QImage &result = m_state.TransformResult();
    if (!result.isNull())
        m_outputs.copy(result, PictureSource::RotateWindow);
}

void RotateController::CSpinEditWidthChange(int width)
{
    // own is the edited box's value, possibly corrected. other, when present, is the height the
    // link wants.
    const SizeLink::Boxes b = m_link.widthChanged(width);
    if (b.own != width) {
        // The blocker keeps the corrected value from calling this handler again.
        const QSignalBlocker quiet(m_form.CSpinEditWidth);
        m_form.CSpinEditWidth->setValue(b.own);
    }
    if (b.other)
        setLinkedBox(m_form.CSpinEditHeight, *b.other, &RotateController::CSpinEditHeightChange);
}

void RotateController::CSpinEditHeightChange(int height)
{
    // The same as for the width, with the boxes' roles swapped.
    const SizeLink::Boxes b = m_link.heightChanged(height);
    if (b.own != height) {
        const QSignalBlocker quiet(m_form.CSpinEditHeight);
        m_form.CSpinEditHeight->setValue(b.own);
    }
    if (b.other)
        setLinkedBox(m_form.CSpinEditWidth, *b.other, &RotateController::CSpinEditWidthChange);
}

void RotateController::showResult()
{
    m_form.setStatus(m_state.sourceText(), m_state.resultText());
    m_form.showResult(m_state.TransformResult());
}

int RotateController::readBox(QSpinBox *box)
{
    // Text that is not a whole number (an emptied box) reads as 0 and the
    // box shows 0; the other box keeps what it shows.
    bool ok = false;
    // The text is read instead of value(), so an emptied or half-typed box reads as 0 and not as
    // its last valid number.
    const int value = box->cleanText().toInt(&ok);
    if (ok && value >= 0)
        return value;
    const QSignalBlocker quiet(box);
    box->setValue(0);
    return 0;
}

// Out-of-range values are clamped by setValue, and the handler then gets what the box shows.
// Example: 40000 becomes 32767. For an in-range change, valueChanged fires and the connected
// handler runs.
void RotateController::setLinkedBox(QSpinBox *box, int value, void (RotateController::*handler)(int))
{
    // A box that already shows the value reports no change, yet its
    // handler must run to arm the link.
    if (box->value() == value || value < box->minimum() || value > box->maximum()) {
        {
            const QSignalBlocker quiet(box);
            box->setValue(value);
        }
        (this->*handler)(box->value());
    } else {
        box->setValue(value);
    }
}

void RotateController::message(const QString &text)
{
    // While the window is hidden, as during a failed open, the box has no parent.
    QMessageBox::critical(m_form.isVisible() ? static_cast<QWidget *>(&m_form) : nullptr, QStringLiteral("Tessaly"),
                          text, QMessageBox::Ok);
}

} // namespace orvex
