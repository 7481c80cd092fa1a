/*
 * Runs the picture effects on the shown capture: it builds a transform, applies it to the
 * selection, records the result in the history and tells the shell to repaint and enable Clear.
 * Dialog effects first open a form over a preview block of the selection; the form reads and
 * writes m_parameters, and on OK the effect is applied with the stored values. The colour blend
 * dialog stores its block in the session's UnderPictureBitmap, which picture blending also reads.
 * Each change to CaptureImage happens while an OutlineLift is alive, and the history step is
 * pushed inside that same scope.
 */
#include "effects/EffectsController.h"

#include "document/OutlineLift.h"

#include "effects/AlphaBlend.h"
#include "effects/EffectForms.h"
#include "effects/PixelateForm.h"
#include "effects/PixelateTransform.h"

#include <QColorDialog>

#include <memory>

namespace orvex {

namespace {

std::optional<EffectDialog> dialogFor(EffectKind kind)
{
    switch (kind) {
    case EffectKind::Gamma: return EffectDialog::Gamma;
    case EffectKind::ColorBlend: return EffectDialog::AlphaBlending;
    case EffectKind::Hls: return EffectDialog::Hls;
    case EffectKind::Rgb: return EffectDialog::Rgb;
    case EffectKind::Relief: return EffectDialog::Relief;
    case EffectKind::Smooth: return EffectDialog::Smooth;
    case EffectKind::Sharpness: return EffectDialog::Sharpness;
    case EffectKind::Pixelate: return EffectDialog::Pixelate;
    case EffectKind::Inverse:
    case EffectKind::Grey:
    case EffectKind::Redact: break;
    }
    return std::nullopt;
}

bool isKernel(EffectKind k)
{
    return k == EffectKind::Relief || k == EffectKind::Sharpness || k == EffectKind::Smooth;
}

// Colour keeps red in the low byte, green next and blue above it: 0x00336699 gives red 0x99, green
// 0x66, blue 0x33, i.e. qRgb 0xFF996633.
QRgb rgbOf(Colour c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Colour colourOf(QRgb c)
{
    // Inverse of rgbOf; the alpha byte is dropped.
    return Colour(qRed(c)) | Colour(qGreen(c)) << 8 | Colour(qBlue(c)) << 16;
}

} // namespace

EffectsController::EffectsController(Settings &settings, CaptureSession &session, EffectsShell &shell)
    : m_settings(settings), m_session(session), m_shell(shell)
{}

EffectsController::~EffectsController() = default;

bool EffectsController::available() const
{
    // Effects need a capture that is shown and not null.
    return m_session.CaptureShown() && !m_session.CaptureImage.isNull();
}

bool EffectsController::applyEffect(EffectKind kind)
{
    if (!available())
        return false;
    const Selection &selection = m_session.View.selection;
    const EffectTransform transform = transformFor(kind);
    const bool withProgress = effectShowsProgress(kind);

    EffectProgress progress;
    if (withProgress) {
        m_shell.showWaitText(true);
        // The work area is clipped to the image, so the progress total never counts pixels outside
        // the picture.
        const QRect work = QRect(QPoint(selection.Left, selection.Top), effectWorkSize(kind, selection)) &
                           m_session.CaptureImage.rect();
        m_shell.showProgress(work.width() * work.height());
        // Progress is reported as rows done times row width, on the same pixel scale as the total.
        progress = [this](int rowsDone, int width, int) { m_shell.setProgress(rowsDone * width); };
    }
    EffectOutcome outcome;
    {
        // The effect changes the picture under a polygon's outline, not the
        // outline, and the step recorded holds no outline either.
        const OutlineLift lift(m_session.CaptureImage, selection, frameOutlinePen(m_settings));
        outcome = ApplyToSelection(m_session.CaptureImage, selection, transform, progress);
        // A history step is pushed only when the effect actually changed the picture.
        if (outcome.applied)
            m_session.History.PushHistory(m_session.CaptureImage);
    }
    if (withProgress) {
        m_shell.hideProgress();
        // The wait text goes whether or not the effect could be applied: the
        // work is over either way.
        m_shell.showWaitText(false);
    }
    if (!outcome.applied) {
        m_shell.showEffectError(outcome.message);
        // A failed kernel effect still enables Clear.
        if (isKernel(kind))
            m_shell.enableClear();
        return false;
    }
    changeRecorded();
    return true;
}

EffectTransform EffectsController::transformFor(EffectKind kind) const
{
    switch (kind) {
    case EffectKind::Pixelate:
        // A block size out of range is clamped, so a bad setting still yields a valid pixelate
        // transform.
        return EffectTransform::pixelate(
            std::clamp(int(m_settings.PixelateBlockSize), kPixelateBlockMin, kPixelateBlockMax));
    case EffectKind::Redact: return EffectTransform::redact(rgbOf(m_settings.RedactColor));
    default: break;
    }
    // The remaining kinds read their values from m_parameters, which only the dialogs' stored
    // choices change.
    return EffectTransform::fromParameters(kind, m_parameters);
}

// The picture changed under the selection and the step is recorded: it is
// shown, and Clear can take it back.
void EffectsController::changeRecorded()
{
    m_shell.repaintView();
    m_shell.enableClear();
    m_shell.commandsChanged();
}

bool EffectsController::openEffectDialog(EffectKind kind)
{
    const std::optional<EffectDialog> dialog = dialogFor(kind);
    if (!dialog || !available())
        return false;
    const Selection &s = m_session.View.selection;
    // A selection whose right or bottom lies before its left or top gives a zero size, not a
    // negative one.
    const QSize selectionSize(std::max(0, s.Right - s.Left), std::max(0, s.Bottom - s.Top));
    // The Before box shows, and the blend starts from, the picture without a
    // polygon's outline, as the effect will change it.
    QImage previewPicture;
    {
        const OutlineLift lift(m_session.CaptureImage, s, frameOutlinePen(m_settings));
        // The colour blend keeps its block in the session for the later blend; other effects use a
        // local copy.
        if (kind == EffectKind::ColorBlend)
            m_session.UnderPictureBitmap = previewBlock(m_session.CaptureImage, QPoint(s.Left, s.Top), selectionSize);
        else
            previewPicture = previewBlock(m_session.CaptureImage, QPoint(s.Left, s.Top), selectionSize);
    }

    bool ok = false;
    {
        // The marker lasts for this block, so it ends when the dialog is closed and destroyed,
        // before the effect is applied.
        DialogMarkerScope marker(m_shell, DialogMarker(openDialogMarker(*dialog)));
        QWidget *parent = m_shell.effectDialogParent();
        const Colour background = m_settings.BackgroundColor;
        std::unique_ptr<TEffectForm> form;
        switch (*dialog) {
        case EffectDialog::Gamma: form = std::make_unique<TBrightForm>(parent, background, m_parameters); break;
        case EffectDialog::Hls: form = std::make_unique<THLSForm>(parent, background, m_parameters); break;
        case EffectDialog::Rgb: form = std::make_unique<TTrackForm>(parent, background, m_parameters); break;
        case EffectDialog::Relief:
        case EffectDialog::Smooth:
        case EffectDialog::Sharpness:
            form = std::make_unique<TKernelForm>(parent, *dialog, background, m_parameters);
            break;
        case EffectDialog::Pixelate:
            form = std::make_unique<TPixelateForm>(parent, background, m_parameters, m_settings.PixelateBlockSize);
            break;
        case EffectDialog::AlphaBlending:
            // The alpha form opens in colour mode and shares LastCustomColor and the session's
            // under picture.
            form = std::make_unique<TAlphaForm>(parent, background, m_parameters, LastCustomColor,
                                                m_session.UnderPictureBitmap, false, colourChooser);
            break;
        }
        if (kind == EffectKind::ColorBlend)
            form->setPreviewSource({m_session.UnderPictureBitmap, QPoint(0, 0), selectionSize});
        else
            form->setPreviewSource({previewPicture, QPoint(0, 0), selectionSize});
        // Accepted means OK; the form has stored its controls into m_parameters by the time
        // applyEffect reads them.
        ok = form->exec() == QDialog::Accepted;
    }
    if (ok)
        applyEffect(kind);
    // Reports whether the dialog was accepted, not whether the effect succeeded.
    return ok;
}

bool EffectsController::chooseRedactColour()
{
    std::optional<QRgb> chosen;
    {
        DialogMarkerScope marker(m_shell, DialogMarker::ColourDialog);
        QWidget *parent = m_shell.effectDialogParent();
        const QRgb start = rgbOf(m_settings.RedactColor);
        // A configured chooser replaces QColorDialog; either way cancelling leaves the setting
        // unchanged.
        if (colourChooser) {
            chosen = colourChooser(parent, start);
        } else {
            const QColor c = QColorDialog::getColor(QColor(start), parent);
            if (c.isValid())
                chosen = c.rgb();
        }
    }
    if (!chosen)
        return false;
    // Only a chosen colour updates the setting, without its alpha byte.
    m_settings.RedactColor = colourOf(*chosen);
    return true;
}

bool EffectsController::blendPicture(const QImage &picture, QPoint at)
{
    if (!available())
        return false;
    // The opacity comes from the stored blend position, as the dialog last saved it.
    const int alpha = blendAlpha(m_parameters.BlendPosition);
    {
        const OutlineLift lift(m_session.CaptureImage, m_session.View.selection, frameOutlinePen(m_settings));
        // On failure nothing is recorded or repainted.
        if (!blendPlacedPicture(m_session.CaptureImage, m_session.UnderPictureBitmap, picture, at, alpha))
            return false;
        m_session.History.PushHistory(m_session.CaptureImage);
    }
    changeRecorded();
    return true;
}

bool EffectsController::openPictureBlendDialog(const QImage &picture, QPoint at)
{
    if (!available() || picture.isNull())
        return false;
    bool ok = false;
    {
        DialogMarkerScope marker(m_shell, DialogMarker(openDialogMarker(EffectDialog::AlphaBlending)));
        TAlphaForm form(m_shell.effectDialogParent(), m_settings.BackgroundColor, m_parameters, LastCustomColor,
                        m_session.UnderPictureBitmap, true, colourChooser);
        // The preview source is the placed picture itself at its own size.
        form.setPreviewSource({picture, QPoint(0, 0), picture.size()});
        ok = form.exec() == QDialog::Accepted;
    }
    // The blend runs only after OK, and the return value still reports only the acceptance.
    if (ok)
        blendPicture(picture, at);
    return ok;
}

} // namespace orvex
