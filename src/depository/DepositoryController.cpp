#include "depository/DepositoryController.h"

#include "depository/DepositForm.h"

#include <QClipboard>
#include <QEventLoop>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>
#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orvex {

namespace {

// Whole device pixels to one of the window's: thumbnails are made that much
// larger so that they stay sharp on a scaled screen.
int scaleOf(const QWidget &w)
{
    return std::max(1, int(std::lround(w.devicePixelRatioF())));
}

// The packed pictures are many small blocks spread over the allocator's
// arenas (one per thread that packed them); freed, they would stay with
// the program until it ends.  After a Delete or a Clear the user expects
// the memory back.
void giveMemoryBack()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

DepositoryController::DepositoryController(const Settings &settings, PictureOutputs &outputs, DepositoryShell &shell,
                                           QClipboard *clipboard, TDepositForm &form, QObject *parent)
    : QObject(parent), m_settings(settings), m_outputs(outputs), m_shell(shell), m_clipboard(clipboard), m_form(form),
      m_store(form.geometry(), scaleOf(form))
{
    m_form.setStore(&m_store);
    connect(m_form.Strip, &TDepositStrip::pictureReleased, this, &DepositoryController::selectSlot);
    connect(&m_form, &TDepositForm::emptyAreaClicked, this, &DepositoryController::ScrollBox1Click);
    connect(m_form.ButSave, &QToolButton::clicked, this, &DepositoryController::ButSaveClick);
    connect(m_form.ButPrint, &QToolButton::clicked, this, &DepositoryController::ButPrintClick);
    connect(m_form.ButDelete, &QToolButton::clicked, this, &DepositoryController::ButDeleteClick);
    connect(m_form.ButClear, &QToolButton::clicked, this, &DepositoryController::ButClearClick);
    connect(&m_form, &TDepositForm::shown, this, &DepositoryController::FormShow);
}

DepositoryController::~DepositoryController()
{
    m_form.setStore(nullptr);
}

void DepositoryController::DepositImage(const QImage &picture)
{
    if (picture.isNull())
        return;
    // The strip is not drawn half-changed; it draws again also when the
    // picture could not be kept.
    m_form.freeze(true);
    try {
        // A copy arrives as 24 bits already, in either byte order.
        const bool is24 = picture.format() == QImage::Format_BGR888 || picture.format() == QImage::Format_RGB888;
        const QImage copy = is24 ? picture : picture.convertToFormat(QImage::Format_BGR888);
        if (copy.isNull())
            throw std::bad_alloc();
        const int index = m_store.add(copy);
        m_current = copy;
        m_form.showState();
        m_form.scrollToSlot(index);
    } catch (const std::bad_alloc &) {
        m_form.freeze(false);
        m_form.showState();
        showOutOfMemory();
        return;
    }
    m_form.freeze(false);
}

void DepositoryController::DepositoryItem1Click()
{
    if (m_modal)
        return;
    if (m_shell.captureShownOrPicking() || m_form.isVisible()) {
        m_form.show();
        m_form.raise();
        m_form.activateWindow();
        return;
    }
    // From the tray: modal, with the hot keys left to other programs until
    // the window closes, whatever happens meanwhile.
    struct Restore {
        DepositoryController &c;
        ~Restore()
        {
            c.m_form.setWindowModality(Qt::NonModal);
            c.m_modal = false;
            c.m_shell.RegisterHotKeys();
        }
    };
    DialogMarkerScope marker(m_shell, DialogMarker::DepositoryModal);
    m_modal = true;
    Restore restore{*this};
    m_shell.UnregisterHotKeys();
    m_form.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(&m_form, &TDepositForm::hidden, &loop, &QEventLoop::quit);
    m_form.show();
    m_form.raise();
    m_form.activateWindow();
    if (m_form.isVisible())
        loop.exec(QEventLoop::DialogExec);
}

void DepositoryController::selectSlot(int index)
{
    if (index < 0 || index >= m_store.count())
        return;
    QImage picture;
    try {
        picture = m_store.picture(index);
    } catch (const std::bad_alloc &) {
        showOutOfMemory();
        return;
    }
    m_store.select(index);
    m_current = picture;
    m_clipboard->setImage(picture);
    m_form.showState();
    m_shell.clipboardChanged();
}

void DepositoryController::ScrollBox1Click()
{
    if (m_store.selected() < 0)
        return;
    m_store.selectNone();
    m_current = QImage();
    emptyClipboard();
    m_form.showState();
}

void DepositoryController::ButSaveClick()
{
    if (m_current.isNull() || m_store.selected() < 0)
        return;
    if (m_settings.QuickSaving)
        m_outputs.saveQuickly(m_current, PictureSource::Depository);
    else
        m_outputs.saveWithDialog(m_current, PictureSource::Depository);
}

void DepositoryController::ButPrintClick()
{
    if (m_current.isNull() || m_store.selected() < 0)
        return;
    m_outputs.print(m_current, PictureSource::Depository);
}

void DepositoryController::ButDeleteClick()
{
    if (!m_store.removeSelected())
        return;
    m_current = QImage();
    emptyClipboard();
    m_form.showState();
    giveMemoryBack();
}

void DepositoryController::ButClearClick()
{
    m_store.clear();
    m_current = QImage();
    emptyClipboard();
    m_shell.emptyFloatingPicture();
    m_form.showState();
    m_form.ScrollBox1->verticalScrollBar()->setValue(0);
    m_form.ScrollBox1->horizontalScrollBar()->setValue(0);
    giveMemoryBack();
}

void DepositoryController::FormShow()
{
    m_form.showState();
    m_form.raise();
}

void DepositoryController::emptyClipboard()
{
    // Also a picture another program put there: what the strip says
    // ("Clipboard is empty") is then true.
    m_clipboard->clear();
    m_shell.clipboardChanged();
}

void DepositoryController::showOutOfMemory()
{
    QMessageBox::critical(&m_form, QStringLiteral("Tessaly"), QStringLiteral("Out of memory"), QMessageBox::Ok);
}

} // namespace orvex
