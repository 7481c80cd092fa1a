#pragma once

#include "base/DialogMarker.h"
#include "base/PictureOutputs.h"
#include "base/Settings.h"
#include "depository/DepositStore.h"

#include <QImage>
#include <QObject>

#include <memory>

class QClipboard;

namespace orvex {

class TDepositForm;

// What the depository asks of the program around it.
class DepositoryShell : public DialogMarkerPort {
public:
    // A capture is shown or a window is being picked: the window then opens
    // beside it; otherwise (from the tray) it opens modally.
    virtual bool captureShownOrPicking() const = 0;
    // While the window is open from the tray the program's global hot keys
    // are given back to the system (other programs get Print Screen), and
    // taken again when it closes.
    virtual void UnregisterHotKeys() = 0;
    virtual void RegisterHotKeys() = 0;
    // The depository changed the clipboard: the paste items follow it.
    virtual void clipboardChanged() = 0;
    // Clear also drops the picture floating over the capture view.
    virtual void emptyFloatingPicture() = 0;
};

// The screenshot depository: the store of copied pictures, its window and
// its commands.  Every Copy hands its picture to DepositImage while the
// depository is on; a picture chosen in the strip goes back on the
// clipboard and is the one Save and Print send out.
class DepositoryController : public QObject {
    Q_OBJECT
public:
    DepositoryController(const Settings &settings, PictureOutputs &outputs, DepositoryShell &shell,
                         QClipboard *clipboard, TDepositForm &form, QObject *parent = nullptr);
    ~DepositoryController() override;

    // A copied picture (any format; kept as 24 bits) becomes a new slot,
    // selected and scrolled into view.  The clipboard already holds it.
    void DepositImage(const QImage &picture);

    // "Screenshot Depository" (both menus, Ctrl+D).  From the tray it
    // returns when the window is closed again.
    void DepositoryItem1Click();
    bool modalOpen() const { return m_modal; }

    // The window's commands.
    void selectSlot(int index); // mouse-up on a slot's picture
    void ScrollBox1Click();     // a click beside the slots
    void ButSaveClick();
    void ButPrintClick();
    void ButDeleteClick();
    void ButClearClick();
    void FormShow();

    const DepositStore &store() const { return m_store; }
    // The selected slot's picture, what Save and Print send out (null when
    // nothing is selected).
    const QImage &currentImage() const { return m_current; }

private:
    void emptyClipboard();
    void showOutOfMemory();

    const Settings &m_settings;
    PictureOutputs &m_outputs;
    DepositoryShell &m_shell;
    QClipboard *m_clipboard;
    TDepositForm &m_form;
    DepositStore m_store;
    QImage m_current;
    bool m_modal = false;
};

} // namespace orvex
