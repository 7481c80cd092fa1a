#include "output/SaveController.h"

#include "base/WriteError.h"
#include "output/FormatOptions.h"
#include "output/SaveNaming.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QWindow>

#include <cstdio>

namespace orvex {

namespace {

bool anyWindowShown()
{
    for (const QWindow *window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            return true;
    return false;
}

// Restores the tray icon and the cursor however the writer ends.  The busy
// pointer is shown only over a window of ours: a capture saved from the
// command line has none on the screen, and setting it would load the
// pointer theme for nothing.
class BusyIndication {
public:
    explicit BusyIndication(ShellPort &shell) : m_shell(shell), m_cursor(anyWindowShown())
    {
        if (m_cursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_shell.setTrayPicture(ShellPort::TrayPicture::Busy);
    }
    ~BusyIndication()
    {
        m_shell.setTrayPicture(ShellPort::TrayPicture::Application);
        if (m_cursor)
            QApplication::restoreOverrideCursor();
    }

private:
    ShellPort &m_shell;
    bool m_cursor;
};

} // namespace

SaveController::SaveController(Platform &platform, Settings &settings, SaveShell &shell)
    : m_platform(platform), m_settings(settings), m_shell(shell)
{}

SaveController::~SaveController()
{
    delete m_saveDialog;
}

void SaveController::applySettings()
{
    m_filterIndex = filterIndexForDefault(m_settings.DefaultFormat);
}

void SaveController::presetDialog(const QString &folder, const QString &fileName, int filterIndex)
{
    m_folder = folder;
    m_fileName = fileName;
    m_filterIndex = filterIndex;
}

WriteOptions SaveController::writeOptions() const
{
    return WriteOptions::from(m_settings, Output, m_platform.screen->bitsPerPixel());
}

QString SaveController::QuickSaveFileName() const
{
    return orvex::QuickSaveFileName(m_settings.QuickSavePath, m_settings.QuickSaveName, m_settings.DefaultFormat);
}

bool SaveController::writeImageFile(ImageFormat format, QImage &image, const QString &fileName)
{
    QString error;
    try {
        BusyIndication busy(m_shell);
        writeImage(format, image, fileName, writeOptions());
        ++FilesWritten;
        return true;
    } catch (const ImageWriteError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, QString::fromLocal8Bit(e.what()));
    }
    // A script that started us reads why on its standard error.
    if (ErrorsToStandardError)
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    QMessageBox::critical(m_shell.dialogParent(), QStringLiteral("Tessaly"), error, QMessageBox::Ok);
    return false;
}

bool SaveController::runFormatOptions(ImageFormat format, const QImage &picture, DialogMarker marker)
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
    DialogMarkerScope open(m_shell, marker);
    return FormatOptionsDialog
               ? FormatOptionsDialog(format, picture, marker)
               : runFormatOptionsDialog(m_shell.dialogParent(), format, picture, m_settings, Output, LastSaveName);
}

QString SaveController::runSaveDialog()
{
    if (SaveDialogOverride)
        return SaveDialogOverride();
    if (!m_saveDialog) {
        auto *dialog = new QFileDialog(m_shell.dialogParent(), QStringLiteral("Save As"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Qt's own dialog: its file-name box can be followed when the user
        // switches the filter, and it looks the same on every desktop.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setNameFilters(saveDialogFilters());
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString &filter) {
            const int index = int(saveDialogFilters().indexOf(filter)) + 1;
            dialog->setDefaultSuffix(defaultSuffixForDefault(index - 1));
            if (auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                if (!box->text().isEmpty())
                    box->setText(renameForFilter(box->text(), index));
        });
        m_saveDialog = dialog;
    }
    QFileDialog *dialog = m_saveDialog;
    // Kept between saves, but shown over whichever window sends this one.
    if (QWidget *parent = m_shell.dialogParent(); dialog->parentWidget() != parent)
        dialog->setParent(parent, dialog->windowFlags());
    const QStringList filters = saveDialogFilters();
    const int index = qBound(1, m_filterIndex, int(filters.size()));
    dialog->selectNameFilter(filters.at(index - 1));
    // A name without an extension takes the chosen filter's, as in the
    // platforms' own save dialogs: "pic" with the PNG filter saves pic.png.
    // At the first save the filter and the default extension agree.
    dialog->setDefaultSuffix(defaultSuffixForDefault(index - 1));
    // The first save starts where quick saves go; later ones where the
    // user last saved.
    dialog->setDirectory(m_folder.isEmpty() ? m_settings.QuickSavePath : m_folder);
    // The name as it was last chosen (or as the command line gave it),
    // not adjusted to the filter: "Shot.txt" stays "Shot.txt".
    if (!m_fileName.isEmpty())
        dialog->selectFile(m_fileName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    m_filterIndex = int(filters.indexOf(dialog->selectedNameFilter())) + 1;
    m_folder = dialog->directory().absolutePath();
    m_fileName = QFileInfo(dialog->selectedFiles().first()).fileName();
    return dialog->selectedFiles().first();
}

bool SaveController::SaveImageWithDialog(const OutgoingPicture &picture, PictureSource source)
{
    QString name;
    {
        DialogMarkerScope open(m_shell, DialogMarker::SaveDialog);
        name = runSaveDialog();
    }
    if (name.isEmpty())
        return false;
    LastSaveName = name;
    const ImageFormat format = formatForFileName(name);
    const DialogMarker marker = source == PictureSource::Hunter ? DialogMarker::HunterFormatOptions
                                                                : DialogMarker::FormatOptions;
    if (!runFormatOptions(format, picture.preview(), marker))
        return false;
    QImage written = picture.take();
    return writeImageFile(format, written, LastSaveName);
}

bool SaveController::SaveImageQuickly(QImage image)
{
    if (!writeImageFile(formatFromDefault(m_settings.DefaultFormat), image, QuickSaveFileName()))
        return false;
    if (m_settings.SoundOn)
        m_platform.sound->playCapture();
    return true;
}

bool SaveController::writeSentPicture(QImage picture)
{
    LastSaveName = QuickSaveFileName();
    const ImageFormat format = formatFromDefault(m_settings.DefaultFormat);
    if (!m_settings.QuickSaving && !runFormatOptions(format, picture, DialogMarker::FormatOptions))
        return true; // cancelled: nothing written, but no failure either
    return writeImageFile(format, picture, LastSaveName);
}

} // namespace orvex
