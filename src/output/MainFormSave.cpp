// Saving pictures from the main window: the Save command, the save dialog,
// quick saving and the writers' busy indication.

#include "app/MainForm.h"
#include "editor/EditorForm.h"
#include "output/FormatOptions.h"
#include "output/SaveNaming.h"
#include "base/WriteError.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace orvex {

namespace {

// Restores the tray icon and the cursor however the writer ends.
class BusyIndication {
public:
    // Setting the wait cursor and busy tray icon here and undoing both in the destructor ties them
    // to scope, so they are restored on a normal return and on an exception alike.
    explicit BusyIndication(TMainForm &form) : m_form(form)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_form.SetTrayIcon(m_form.busyIcon());
    }
    ~BusyIndication()
    {
        m_form.SetTrayIcon(m_form.applicationIcon());
        QApplication::restoreOverrideCursor();
    }

private:
    TMainForm &m_form;
};

} // namespace

// Built afresh for each write from the settings, the session's Output options and the current
// screen depth.
WriteOptions TMainForm::writeOptions() const
{
    return WriteOptions::from(settings, Output, m_platform.screen->bitsPerPixel());
}

QString TMainForm::QuickSaveFileName()
{
    return orvex::QuickSaveFileName(settings.QuickSavePath, settings.QuickSaveName, settings.DefaultFormat);
}

// Returns true only if writeImage returns without throwing. An ImageWriteError shows its own
// message and any other std::exception its what() text with the file name; both then return false,
// and exceptions of other types are not caught.
bool TMainForm::writeImageFile(ImageFormat format, QImage &image, const QString &fileName)
{
    try {
        // Declared inside the try block, so the cursor and tray icon are restored before either
        // error box appears.
        BusyIndication busy(*this);
        writeImage(format, image, fileName, writeOptions());
        return true;
    } catch (const ImageWriteError &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), e.message(), QMessageBox::Ok);
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"),
                              QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, QString::fromLocal8Bit(e.what())),
                              QMessageBox::Ok);
    }
    return false;
}

// The format's Show flag decides whether a dialog runs; when it is off the answer is true and
// nothing is shown. OpenDialogMarker names the dialog only while it runs, and an installed
// FormatOptionsDialog callback replaces the built-in dialog.
bool TMainForm::runFormatOptions(ImageFormat format, const QImage &picture, int marker)
{
    bool show = false;
    switch (format) {
    case ImageFormat::Bmp: show = Output.ShowBmpOptions; break;
    case ImageFormat::Jpeg: show = Output.ShowJpgOptions; break;
    case ImageFormat::Gif: show = Output.ShowGifOptions; break;
    case ImageFormat::Png: show = Output.ShowPngOptions; break;
    }
    if (!show)
        return true;
    OpenDialogMarker = marker;
    bool ok = false;
    if (FormatOptionsDialog) {
        ok = FormatOptionsDialog(format, picture, marker);
    } else {
        ok = runFormatOptionsDialog(this, format, picture, settings, Output, LastSaveName);
    }
    OpenDialogMarker = DialogMarker::None;
    return ok;
}

void TMainForm::SaveItem2Click(bool forMail)
{
    bringToForeground();
    // Quick saving and mail both skip the dialog and write under a generated name. For mail the
    // name goes into MailAttachment before the write, so it is set even if the write fails, and no
    // capture sound plays.
    if (settings.QuickSaving || forMail) {
        const QString name = QuickSaveFileName();
        if (forMail)
            MailAttachment = name;
        QImage picture = CopySelection();
        if (writeImageFile(formatFromDefault(settings.DefaultFormat), picture, name) && settings.SoundOn && !forMail)
            m_platform.sound->playCapture();
    } else {
        SaveSelectionWithDialog();
    }
    if (!HideEditorOnCapture)
        activateEditor();
    OpenDialogMarker = DialogMarker::None;
}

// Runs the persistent "Save As" dialog; an empty result means cancel.
static QString runSaveDialog(TMainForm &form)
{
    // The dialog is created once, parented to the form and kept in form.SaveDialog, so later saves
    // reuse it with the last filter, folder and name.
    if (!form.SaveDialog) {
        auto *dialog = new QFileDialog(&form, QStringLiteral("Save As"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Qt's own dialog: its file-name box can be followed when the user
        // switches the filter, and it looks the same on every desktop.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setNameFilters(saveDialogFilters());
        // On a filter switch a non-empty name in the file-name box is passed through
        // renameForFilter with the 1-based index; a filter missing from the list gives indexOf's
        // -1, hence 0. If the box is not found by its object name, nothing is renamed.
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString &filter) {
            const int index = int(saveDialogFilters().indexOf(filter)) + 1;
            if (auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                if (!box->text().isEmpty())
                    box->setText(renameForFilter(box->text(), index));
        });
        form.SaveDialog = dialog;
    }
    QFileDialog *dialog = form.SaveDialog;
    const QStringList filters = saveDialogFilters();
    // SaveDialogFilterIndex is 1-based and clamped to the list: with four filters, a stored 0
    // selects the first and 7 the fourth.
    const int index = qBound(1, form.SaveDialogFilterIndex, int(filters.size()));
    dialog->selectNameFilter(filters.at(index - 1));
    dialog->setDefaultSuffix(form.SaveDialogDefaultExt);
    // The first save starts where quick saves go; later ones where the
    // user last saved.
    dialog->setDirectory(form.SaveDialogFolder.isEmpty() ? form.settings.QuickSavePath : form.SaveDialogFolder);
    if (!form.SaveDialogFileName.isEmpty())
        dialog->selectFile(renameForFilter(form.SaveDialogFileName, index));
    // On cancel the remembered filter, folder and name stay as they were.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    form.SaveDialogFilterIndex = int(filters.indexOf(dialog->selectedNameFilter())) + 1;
    form.SaveDialogFolder = dialog->directory().absolutePath();
    form.SaveDialogFileName = QFileInfo(dialog->selectedFiles().first()).fileName();
    return dialog->selectedFiles().first();
}

void TMainForm::SaveSelectionWithDialog()
{
    OpenDialogMarker = DialogMarker::SaveDialog;
    const QString name = runSaveDialog(*this);
    OpenDialogMarker = DialogMarker::None;
    if (name.isEmpty())
        return;
    // LastSaveName is set before the option dialog, so it holds the chosen name even when that
    // dialog is cancelled.
    LastSaveName = name;
    const ImageFormat format = formatForFileName(name);
    // The option dialog previews the selection; the picture written is
    // copied only once the user has confirmed.
    if (!runFormatOptions(format, CopySelection(), DialogMarker::FormatOptions))
        return;
    QImage picture = CopySelection();
    writeImageFile(format, picture, LastSaveName);
}

void TMainForm::SaveImageWithDialog(QImage image)
{
    OpenDialogMarker = DialogMarker::SaveDialog;
    const QString name = runSaveDialog(*this);
    OpenDialogMarker = DialogMarker::None;
    if (!name.isEmpty()) {
        LastSaveName = name;
        const ImageFormat format = formatForFileName(name);
        // Pictures from the Hunter source get their own dialog marker; every other source uses the
        // ordinary one.
        const int marker = ImageSource == ImageSourceKind::Hunter ? DialogMarker::HunterFormatOptions
                                                                   : DialogMarker::FormatOptions;
        if (runFormatOptions(format, image, marker))
            writeImageFile(format, image, LastSaveName);
    }
    // Whatever the outcome, cancel included, the image source goes back to the capture view.
    ImageSource = ImageSourceKind::CaptureView;
    OpenDialogMarker = DialogMarker::None;
}

void TMainForm::SaveImageQuickly(QImage image)
{
    if (writeImageFile(formatFromDefault(settings.DefaultFormat), image, QuickSaveFileName()) && settings.SoundOn)
        m_platform.sound->playCapture();
}

} // namespace orvex
