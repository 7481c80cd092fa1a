#pragma once

#include "base/PictureOutputs.h"
#include "base/Platform.h"
#include "base/Settings.h"
#include "base/ShellPort.h"
#include "output/ImageWriters.h"
#include "output/OutputOptions.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

namespace orvex {

// What saving asks of the main window: the busy tray picture, the dialog
// marker and the dialogs' parent.
class SaveShell : public ShellPort {
public:
    virtual QWidget *dialogParent() = 0;
};

// Save, quick save, the "Save As" dialog, the format option dialogs and
// the busy indication while a writer runs.
class SaveController {
public:
    SaveController(Platform &platform, Settings &settings, SaveShell &shell);
    ~SaveController();

    // The dialog path: the save dialog, then the format's option dialog
    // (marked as the Hunter's for its pictures), then the picture is taken
    // and written.  False when nothing was written (Cancel, or a failure
    // that was shown).
    bool SaveImageWithDialog(const OutgoingPicture &picture, PictureSource source = PictureSource::CaptureView);
    // The quick path: the next quick-save name in the default format, with
    // the capture sound when it is on.
    bool SaveImageQuickly(QImage image);
    // Send to file: the next quick-save name, through the option dialog
    // unless quick saving; false on a failure that was shown.
    bool writeSentPicture(QImage picture);

    QString QuickSaveFileName() const;
    WriteOptions writeOptions() const;
    // Writes with the busy tray icon and the wait cursor; a failure is shown
    // in the standard error box (false).
    bool writeImageFile(ImageFormat format, QImage &image, const QString &fileName);
    // The format's option dialog when its show flag is on; false on Cancel.
    bool runFormatOptions(ImageFormat format, const QImage &picture, DialogMarker marker);

    // The save dialog's filter and suffix follow the default format.
    void applySettings();
    // The command line's "/f": the dialog starts at the quick-save file.
    void presetDialog(const QString &folder, const QString &fileName, int filterIndex);

    OutputOptions Output;
    QString LastSaveName;
    QString MailAttachment;
    // Picture files written so far (the command line tells by it whether
    // its save wrote anything), and whether write errors also go to
    // standard error, for scripts that started us.
    int FilesWritten = 0;
    bool ErrorsToStandardError = false;
    // Replaces the format option dialogs (tests); unset, the real dialogs run.
    std::function<bool(ImageFormat, const QImage &, DialogMarker)> FormatOptionsDialog;
    // Replaces the save dialog (tests): the chosen file, empty for Cancel.
    std::function<QString()> SaveDialogOverride;

private:
    QString runSaveDialog();

    Platform &m_platform;
    Settings &m_settings;
    SaveShell &m_shell;
    QPointer<QFileDialog> m_saveDialog;
    int m_filterIndex = 1;
    QString m_folder; // empty: the dialog's own choice
    QString m_fileName;
};

} // namespace orvex
