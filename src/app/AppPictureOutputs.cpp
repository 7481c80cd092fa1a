/*
 * Sends pictures from the windows to saving, the clipboard, printing, mail and the depository.
 * Saving and the clipboard are references held for the object's whole life, while mail, printing
 * and the depository are owned controllers. Printing and the depository are either handed in built
 * or made by a stored factory on their first use through printing() or depository(). A way whose
 * controller is absent does nothing.
 */
#include "app/AppPictureOutputs.h"

#include "clipboard/ClipboardController.h"
#include "depository/DepositoryController.h"
#include "mail/MailController.h"
#include "output/SaveController.h"
#include "print/PrintController.h"

namespace orvex {

AppPictureOutputs::AppPictureOutputs(const Settings &settings, SaveController &saving, ClipboardController &clipboard)
    : m_settings(settings), m_saving(saving), m_clipboard(clipboard), m_attachments(saving, settings)
{}

AppPictureOutputs::~AppPictureOutputs() = default;

void AppPictureOutputs::setMail(std::unique_ptr<MailController> mail)
{
    m_mail = std::move(mail);
}

void AppPictureOutputs::setPrinting(std::unique_ptr<PrintController> printing)
{
    m_printing = std::move(printing);
}

void AppPictureOutputs::setDepository(std::unique_ptr<DepositoryController> depository)
{
    m_depository = std::move(depository);
}

void AppPictureOutputs::setPrinting(std::function<std::unique_ptr<PrintController>()> build)
{
    // The controller already built is dropped so that the next printing() call builds from the new
    // factory instead of returning the old one.
    m_printing.reset();
    m_buildPrinting = std::move(build);
}

void AppPictureOutputs::setDepository(std::function<std::unique_ptr<DepositoryController>()> build)
{
    m_depository.reset();
    m_buildDepository = std::move(build);
}

PrintController *AppPictureOutputs::printing()
{
    // A factory that returns null leaves the slot empty, so the factory runs again on the next
    // call.
    if (!m_printing && m_buildPrinting)
        m_printing = m_buildPrinting();
    return m_printing.get();
}

DepositoryController *AppPictureOutputs::depository()
{
    if (!m_depository && m_buildDepository)
        m_depository = m_buildDepository();
    return m_depository.get();
}

void AppPictureOutputs::releaseWindows()
{
    m_printing.reset();
    m_depository.reset();
    // The factories go too; otherwise the next printing() or depository() call would build a
    // controller again.
    m_buildPrinting = nullptr;
    m_buildDepository = nullptr;
}

bool AppPictureOutputs::abortPrinting()
{
    // Nothing prints before the preview was ever built.
    return m_printing && m_printing->abortPrinting();
}

void AppPictureOutputs::removeAttachments()
{
    if (m_mail)
        m_mail->removeAttachments();
}

bool AppPictureOutputs::saveWithDialog(const OutgoingPicture &picture, PictureSource from)
{
    // The source decides which marker the option dialog carries: the
    // Hunter's lets a tray click bring the Hunter forward.
    return m_saving.SaveImageWithDialog(picture, from);
}

// A quick save ignores the source.
bool AppPictureOutputs::saveQuickly(const QImage &picture, PictureSource)
{
    return m_saving.SaveImageQuickly(picture);
}

void AppPictureOutputs::copy(const QImage &picture, PictureSource)
{
    // A null picture reaches neither the clipboard nor the depository; every copied picture also
    // goes to the depository.
    if (picture.isNull())
        return;
    m_clipboard.copy(picture);
    deposit(picture);
}

void AppPictureOutputs::print(const QImage &picture, PictureSource from)
{
    if (PrintController *printing = this->printing())
        printing->print(picture, from);
}

void AppPictureOutputs::mail(const QImage &picture, PictureSource from)
{
    if (m_mail)
        m_mail->SendmailClick(picture, from);
}

void AppPictureOutputs::deposit(const QImage &picture)
{
    // The setting is checked before depository() is asked, so a disabled depository is never
    // built.
    if (!m_settings.DepositoryOn)
        return;
    if (DepositoryController *depository = this->depository())
        depository->DepositImage(picture);
}

} // namespace orvex
