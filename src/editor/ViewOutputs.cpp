/*
 * Hands the capture view's selection to the shared picture outputs for save, copy, print and mail.
 * Through the shell, the main window is asked to come forward before and to show the toolbox
 * after.
 */
#include "editor/ViewOutputs.h"

#include "editor/CaptureViewController.h"
#include "editor/EditorForm.h"

namespace orvex {

CaptureViewOutputs::CaptureViewOutputs(const Settings &settings, CaptureViewController &view, PictureOutputs &outputs,
                                       ViewOutputsShell &shell)
    : m_settings(settings), m_view(view), m_outputs(outputs), m_shell(shell)
{}

void CaptureViewOutputs::registerCommands(CommandRegistry &commands)
{
    // The lambdas hold this, so the object must outlive any call made through the registry.
    commands.add(Command::Save, [this] { SaveItem2Click(); });
    commands.add(Command::Copy, [this] { CopyItem2Click(); });
    commands.add(Command::Print, [this] { PrintItem2Click(); });
    commands.add(Command::Mail, [this] { SendmailClick(); });
}

void CaptureViewOutputs::SaveItem2Click()
{
    m_shell.bringToForeground();
    if (m_settings.QuickSaving) {
        // Quick saving takes the selection now. The dialog path below passes callbacks instead, so
        // the cut waits until they are called.
        m_outputs.saveQuickly(m_view.CopySelection(), PictureSource::CaptureView);
    } else {
        // The selection is cut only once the dialogs are confirmed; they
        // show the capture over its rectangle meanwhile, an open text
        // drawn in as in the file.
        m_outputs.saveWithDialog(
            OutgoingPicture([this] { return m_view.CopySelection(); }, [this] { return m_view.selectionPreview(); }),
            PictureSource::CaptureView);
    }
    // Runs after either path, whatever the save's outcome.
    m_shell.afterViewSave();
}

void CaptureViewOutputs::CopyItem2Click()
{
    const QImage picture = m_view.CopySelection();
    // An empty selection skips both the copy and the editor's activation.
    if (picture.isNull())
        return;
    m_outputs.copy(picture, PictureSource::CaptureView);
    m_shell.activateEditor();
}

void CaptureViewOutputs::PrintItem2Click()
{
    m_outputs.print(m_view.CopySelection(), PictureSource::CaptureView);
}

void CaptureViewOutputs::SendmailClick()
{
    m_shell.bringToForeground();
    m_outputs.mail(m_view.CopySelection(), PictureSource::CaptureView);
    m_shell.afterViewSave();
}

} // namespace orvex
