#pragma once

#include "base/Settings.h"
#include "base/DialogMarker.h"
#include "document/CaptureSession.h"
#include "effects/ApplyToSelection.h"
#include "effects/EffectParameters.h"

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvex {

class TEffectForm;

// What the effects ask of the main window and its toolbox.
class EffectsShell : public DialogMarkerPort {
public:
    // A change was recorded: Undo and Redo follow the history.
    virtual void commandsChanged() = 0;
    // "Wait, plz!" centred on the toolbox's line preview, visible at once;
    // off clears the preview.
    virtual void showWaitText(bool on) = 0;
    // The toolbox's progress bar: shown at 0 of `maximum`, moved to
    // `position` (visible at once), hidden.
    virtual void showProgress(int maximum) = 0;
    virtual void setProgress(int position) = 0;
    virtual void hideProgress() = 0;
    // The capture view shows CaptureImage again.
    virtual void repaintView() = 0;
    // "Clear rectangle" becomes usable.
    virtual void enableClear() = 0;
    // An error box with the program's caption and one OK button.
    virtual void showEffectError(const QString &text) = 0;
    // The window the effect dialogs belong to (the toolbox).
    virtual QWidget *effectDialogParent() = 0;
};

// The Goodies tool's effects: each button applies its effect with the
// stored parameters to the Selection of the session's CaptureImage,
// confined to the Selection's shape, as one undo step; each "..." opens the
// effect's dialog, and its OK applies at once.  The parameters live here for
// the program run, except Pixelate's block size and Redact's colour, which
// live in the settings and are saved with them.
class EffectsController {
public:
    using ColourChooser = std::function<std::optional<QRgb>(QWidget *parent, QRgb start)>;

    EffectsController(Settings &settings, CaptureSession &session, EffectsShell &shell);
    ~EffectsController();

    EffectParameters &parameters() { return m_parameters; }
    const EffectParameters &parameters() const { return m_parameters; }

    // BInvClick, BGreyClick, BSharpClick, BGaussClick, BReliefClick,
    // BRgbClick, BHlsClick, BGcorrClick and BBlendClick (the colour blend);
    // Pixelate and Redact.  False when nothing was applied.
    bool applyEffect(EffectKind kind);
    // The transform applyEffect(kind) applies now.
    EffectTransform transformFor(EffectKind kind) const;

    // The "..." buttons: BSharpSetClick, BGaussSetClick, BReliefSetClick,
    // BRgbSetClick, BHlsSetClick, BGcorrSetClick and BBlendSetClick.  Opens
    // the dialog modally with its marker set, applies the effect when it
    // ends with OK (true).  Inverse, grey and Redact have no dialog;
    // Pixelate's stores its block size into the settings.
    bool openEffectDialog(EffectKind kind);

    // Redact's "...": the colour dialog from the current redaction colour;
    // the chosen colour goes into the settings (true), nothing is applied.
    bool chooseRedactColour();

    // The Picture tool's "Blend": the committed picture (as shown, mirrored
    // as chosen) is laid over the session's UnderPictureBitmap with the
    // stored alpha and put back at `at`, as one undo step.
    bool blendPicture(const QImage &picture, QPoint at);
    // Its "...": the alpha dialog in picture mode; OK blends at once (true).
    bool openPictureBlendDialog(const QImage &picture, QPoint at);

    // The custom colour the colour dialog starts with, for the program run.
    QRgb LastCustomColor = 0xFFC0C0C0u;
    // Runs the colour dialog (default: the platform's own).
    ColourChooser colourChooser;

private:
    bool available() const;
    void changeRecorded();

    Settings &m_settings;
    CaptureSession &m_session;
    EffectsShell &m_shell;
    EffectParameters m_parameters;
};

} // namespace orvex
