/*
 * Builds the parameter dialogs for the gamma, HLS, RGB, kernel (relief, sharpness, smooth) and
 * alpha blending effects on top of TEffectForm. Each constructor creates the form's controls and
 * sets them to their default positions. loadControls copies the shared EffectParameters into the
 * controls and storeControls copies them back. currentTransform builds an EffectTransform from the
 * live control values, so the preview follows the controls before anything is stored. Reset
 * handlers restore the defaults with signals blocked and refresh the preview once; the alpha form
 * also keeps a current blend colour and a swatch colour beside its controls.
 */
#include "effects/EffectForms.h"

#include "effects/AlphaBlend.h"
#include "effects/GammaTransform.h"
#include "effects/HlsShift.h"
#include "effects/Kernel3x3.h"
#include "effects/RgbShift.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace orvex {

namespace {

// Colour given to addTrackBar for the grey track bars; the RGB form passes its own colour per
// channel instead.
constexpr QRgb kGreyThumb = 0xFFC0C0C0u;

} // namespace

// ---------------------------------------------------------------- Gamma

TBrightForm::TBrightForm(QWidget *parent, Colour background, EffectParameters &parameters)
    : TEffectForm(parent, EffectDialog::Gamma, QSize(328, 228), Colour(background), parameters, QPoint(16, 24),
                  QPoint(172, 24), 192)
{
    // addTrackBar receives the address of Panel3, so the value label it creates lands in this
    // member; Panel3 must not be used before this call.
    GCorr = addTrackBar(QStringLiteral("GCorr"), QString(), QRect(16, 136, 260, 44), kGammaPositionMax, 4, kGreyThumb,
                        &Panel3, QStringLiteral("Panel3"));
    // Start at the default position, so a form opened without loadControls still shows a valid
    // gamma.
    GCorr->setValue(kGammaPositionDefault);
}

EffectTransform TBrightForm::currentTransform() const
{
    // Built from the slider, not from m_parameters, so the preview shows the unsaved position.
    return EffectTransform::gamma(GCorr->value());
}

void TBrightForm::loadControls()
{
    // The stored position goes through setValue, which clamps to the slider's range; the panel
    // then shows the clamped value read back.
    GCorr->setValue(m_parameters.GammaPosition);
    Panel3->setText(QString::number(GCorr->value()));
}

void TBrightForm::storeControls()
{
    // m_parameters is a reference to the caller's parameters, so this write is what makes the
    // choice outlast the dialog.
    m_parameters.GammaPosition = GCorr->value();
}

void TBrightForm::writeValuePanels()
{
    // Shows the gamma derived from the position rather than the raw position.
    Panel3->setText(gammaText(GCorr->value()));
}

void TBrightForm::ButResetClick()
{
    // Blocked so that setting the default emits no valueChanged; the panel and preview are then
    // updated by hand, once each.
    GCorr->blockSignals(true);
    GCorr->setValue(kGammaPositionDefault);
    GCorr->blockSignals(false);
    Panel3->setText(QString::number(kGammaPositionDefault));
    UpdatePreview();
}

// ---------------------------------------------------------------- HLS

THLSForm::THLSForm(QWidget *parent, Colour background, EffectParameters &parameters)
    : TEffectForm(parent, EffectDialog::Hls, QSize(398, 309), background, parameters, QPoint(40, 24), QPoint(220, 24),
                  272)
{
    // The three bars sit 44 pixels apart and each fills its own value panel through the address
    // passed in.
    HTrack = addTrackBar(QStringLiteral("HTrack"), QStringLiteral("Hue"), QRect(80, 132, 260, 40), kHuePositionMax, 2,
                         kGreyThumb, &Panel3, QStringLiteral("Panel3"));
    LTrack = addTrackBar(QStringLiteral("LTrack"), QStringLiteral("Lightness"), QRect(80, 176, 260, 40),
                         kLightnessPositionMax, 1, kGreyThumb, &Panel4, QStringLiteral("Panel4"));
    STrack = addTrackBar(QStringLiteral("STrack"), QStringLiteral("Saturation"), QRect(80, 220, 260, 40),
                         kSaturationPositionMax, 1, kGreyThumb, &Panel5, QStringLiteral("Panel5"));
    // The base form's two labels get this form's object names.
    Label1->setObjectName(QStringLiteral("Label5"));
    Label2->setObjectName(QStringLiteral("Label6"));
    // Defaults hold until loadControls replaces them with the stored positions.
    HTrack->setValue(kHuePositionDefault);
    LTrack->setValue(kLightnessPositionDefault);
    STrack->setValue(kSaturationPositionDefault);
}

EffectTransform THLSForm::currentTransform() const
{
    // Hue, lightness and saturation positions are passed as they are; the transform derives the
    // offsets from them.
    return EffectTransform::hls(HTrack->value(), LTrack->value(), STrack->value());
}

void THLSForm::loadControls()
{
    HTrack->setValue(m_parameters.HuePosition);
    LTrack->setValue(m_parameters.LightnessPosition);
    STrack->setValue(m_parameters.SaturationPosition);
    // Panels show the clamped slider values as plain numbers; writeValuePanels later replaces them
    // with the shift texts.
    Panel3->setText(QString::number(HTrack->value()));
    Panel4->setText(QString::number(LTrack->value()));
    Panel5->setText(QString::number(STrack->value()));
}

void THLSForm::storeControls()
{
    // Only storeControls writes the three positions back into the shared parameters.
    m_parameters.HuePosition = HTrack->value();
    m_parameters.LightnessPosition = LTrack->value();
    m_parameters.SaturationPosition = STrack->value();
}

void THLSForm::writeValuePanels()
{
    // Each panel shows the shift derived from its position, not the position itself.
    Panel3->setText(hueShiftText(HTrack->value()));
    Panel4->setText(lightnessShiftText(LTrack->value()));
    Panel5->setText(saturationShiftText(STrack->value()));
}

void THLSForm::ButResetClick()
{
    // All three bars are silenced before any is moved, so no intermediate combination of old and
    // default values is signalled.
    for (QSlider *b : {static_cast<QSlider *>(HTrack), static_cast<QSlider *>(LTrack), static_cast<QSlider *>(STrack)})
        b->blockSignals(true);
    HTrack->setValue(kHuePositionDefault);
    LTrack->setValue(kLightnessPositionDefault);
    STrack->setValue(kSaturationPositionDefault);
    for (QSlider *b : {static_cast<QSlider *>(HTrack), static_cast<QSlider *>(LTrack), static_cast<QSlider *>(STrack)})
        b->blockSignals(false);
    // One preview refresh for all three changes.
    UpdatePreview();
}

// ---------------------------------------------------------------- RGB

TTrackForm::TTrackForm(QWidget *parent, Colour background, EffectParameters &parameters)
    : TEffectForm(parent, EffectDialog::Rgb, QSize(395, 305), background, parameters, QPoint(40, 24), QPoint(220, 24),
                  268)
{
    // Unlike the other effect forms, this one stays above other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Each channel gets its own thumb colour; all three share the same range and default.
    RTrack = addTrackBar(QStringLiteral("RTrack"), QStringLiteral("Red"), QRect(80, 132, 260, 40), kRgbPositionMax, 2,
                         0xFFE04040u, &Panel3, QStringLiteral("Panel3"));
    GTrack = addTrackBar(QStringLiteral("GTrack"), QStringLiteral("Green"), QRect(80, 176, 260, 40), kRgbPositionMax, 2,
                         0xFF40C040u, &Panel4, QStringLiteral("Panel4"));
    BTrack = addTrackBar(QStringLiteral("BTrack"), QStringLiteral("Blue"), QRect(80, 220, 260, 40), kRgbPositionMax, 2,
                         0xFF4060E0u, &Panel5, QStringLiteral("Panel5"));
    Label1->setObjectName(QStringLiteral("Label5"));
    Label2->setObjectName(QStringLiteral("Label6"));
    // All three bars start at the same default position.
    for (QSlider *b : {static_cast<QSlider *>(RTrack), static_cast<QSlider *>(GTrack), static_cast<QSlider *>(BTrack)})
        b->setValue(kRgbPositionDefault);
}

EffectTransform TTrackForm::currentTransform() const
{
    // Red, green and blue positions go to the transform as they are.
    return EffectTransform::rgb(RTrack->value(), GTrack->value(), BTrack->value());
}

void TTrackForm::loadControls()
{
    RTrack->setValue(m_parameters.RedPosition);
    GTrack->setValue(m_parameters.GreenPosition);
    BTrack->setValue(m_parameters.BluePosition);
    Panel3->setText(QString::number(RTrack->value()));
    Panel4->setText(QString::number(GTrack->value()));
    Panel5->setText(QString::number(BTrack->value()));
}

void TTrackForm::storeControls()
{
    m_parameters.RedPosition = RTrack->value();
    m_parameters.GreenPosition = GTrack->value();
    m_parameters.BluePosition = BTrack->value();
}

void TTrackForm::writeValuePanels()
{
    // Every channel panel uses the same shift text conversion.
    Panel3->setText(rgbShiftText(RTrack->value()));
    Panel4->setText(rgbShiftText(GTrack->value()));
    Panel5->setText(rgbShiftText(BTrack->value()));
}

void TTrackForm::ButResetClick()
{
    // Each bar is blocked only while its own value is reset.
    for (QSlider *b :
         {static_cast<QSlider *>(RTrack), static_cast<QSlider *>(GTrack), static_cast<QSlider *>(BTrack)}) {
        b->blockSignals(true);
        b->setValue(kRgbPositionDefault);
        b->blockSignals(false);
    }
    // Refresh once after all three bars are back at the default.
    UpdatePreview();
}

// ---------------------------------------------------------------- Relief, Sharpness, Smooth

namespace {

// Relief and Sharpness map directly; any other dialog kind falls back to the Smooth family.
KernelFamily familyFor(EffectDialog kind)
{
    return kind == EffectDialog::Relief
               ? KernelFamily::Relief
               : (kind == EffectDialog::Sharpness ? KernelFamily::Sharpness : KernelFamily::Smooth);
}

} // namespace

// Smooth gets a slightly different dialog size from Relief and Sharpness.
TKernelForm::TKernelForm(QWidget *parent, EffectDialog kind, Colour background, EffectParameters &parameters)
    : TEffectForm(parent, kind, kind == EffectDialog::Smooth ? QSize(328, 231) : QSize(329, 230), background,
                  parameters, QPoint(16, 24), QPoint(172, 24), 194),
      m_family(familyFor(kind))
{
    Group = new QGroupBox(this);
    // The group's object name follows the family.
    Group->setObjectName(
        m_family == KernelFamily::Relief
            ? QStringLiteral("ReliefGroup")
            : (m_family == KernelFamily::Sharpness ? QStringLiteral("SharpGroup") : QStringLiteral("SmoothGroup")));
    Group->setGeometry(16, 134, 296, 48);
    // One row of radio buttons, one column per caption.
    auto *grid = new QGridLayout(Group);
    Items = new QButtonGroup(this);
    const QStringList captions = kernelCaptions(m_family);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], Group);
        b->setFocusPolicy(Qt::TabFocus);
        // A button's id is its caption index, so checkedId is the kernel index the transform
        // expects.
        Items->addButton(b, i);
        grid->addWidget(b, 0, i);
    }
    // Item 0 starts checked, so the form opens with a valid kernel before loadControls.
    Items->button(0)->setChecked(true);
    // idClicked fires only on user clicks, so a click refreshes the preview while programmatic
    // setChecked calls do not.
    connect(Items, &QButtonGroup::idClicked, this, [this] { UpdatePreview(); });
}

// Returns a reference into the shared parameters for this form's family, so one function serves
// both reading and writing; const does not stop the write because m_parameters is a reference.
int &TKernelForm::stored() const
{
    return m_family == KernelFamily::Relief
               ? m_parameters.ReliefKind
               : (m_family == KernelFamily::Sharpness ? m_parameters.SharpKind : m_parameters.SmoothKind);
}

int TKernelForm::itemIndex() const
{
    // checkedId is -1 when nothing is checked; that case is treated as item 0.
    return std::max(0, Items->checkedId());
}

void TKernelForm::setItemIndex(int item)
{
    // An index with no button, such as a stored value out of range, leaves the current choice
    // unchanged.
    if (QAbstractButton *b = Items->button(item))
        b->setChecked(true);
}

EffectTransform TKernelForm::currentTransform() const
{
    switch (m_family) {
    case KernelFamily::Relief: return EffectTransform::relief(itemIndex());
    case KernelFamily::Sharpness: return EffectTransform::sharpness(itemIndex());
    // Smooth breaks out to the return below, so every path returns a transform.
    case KernelFamily::Smooth: break;
    }
    return EffectTransform::smooth(itemIndex());
}

void TKernelForm::loadControls()
{
    setItemIndex(stored());
}

void TKernelForm::storeControls()
{
    // Writes through the reference into the family's own field, e.g. SharpKind for the sharpness
    // form.
    stored() = itemIndex();
}

void TKernelForm::ButResetClick()
{
    setItemIndex(0);
    // setChecked does not emit idClicked, so the preview is refreshed explicitly.
    UpdatePreview();
}

// ---------------------------------------------------------------- Alpha Blending

namespace {

// Captions by radio id; the last entry, index 8, is the custom colour item whose text loadControls
// and BitBtn3Click replace.
const char *const kBlendCaptions[kBlendColorItems] = {"White",    "Black",     "Red",        "Green", "Blue",
                                                      "Red-Blue", "Red-Green", "Green-Blue", "Silver"};

} // namespace

// lastCustomColor is held by reference, so a custom colour picked here persists in the caller
// after the dialog closes.
TAlphaForm::TAlphaForm(QWidget *parent, Colour background, EffectParameters &parameters, QRgb &lastCustomColor,
                       QImage under, bool pictureBlend, ColourChooser chooser)
    : TEffectForm(parent, EffectDialog::AlphaBlending, QSize(467, 223), background, parameters, QPoint(8, 24),
                  QPoint(156, 24), 188),
      m_lastCustomColor(lastCustomColor), m_under(std::move(under)), m_pictureBlend(pictureBlend),
      m_chooser(std::move(chooser))
{
    TrackAlfa = addTrackBar(QStringLiteral("TrackAlfa"), QString(), QRect(8, 132, 250, 44), kBlendPositionMax, 2,
                            kGreyThumb, &Panel3, QStringLiteral("Panel3"));

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(304, 8, 155, 148);
    auto *grid = new QGridLayout(RadioGroup1);
    // No vertical spacing between the nine rows of the colour group.
    grid->setVerticalSpacing(0);
    RadioItems = new QButtonGroup(this);
    for (int i = 0; i < kBlendColorItems; ++i) {
        auto *b = new QRadioButton(QLatin1String(kBlendCaptions[i]), RadioGroup1);
        b->setFocusPolicy(Qt::TabFocus);
        RadioItems->addButton(b, i);
        grid->addWidget(b, i, 0);
    }
    // White, item 0, is checked to match the initial m_colour.
    RadioItems->button(0)->setChecked(true);
    connect(RadioItems, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });

    BitBtn3 = new QToolButton(this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(304, 160, 30, 25);
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    connect(BitBtn3, &QToolButton::clicked, this, &TAlphaForm::BitBtn3Click);

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4->setGeometry(340, 160, 60, 25);
    Image3 = new QLabel(Panel4);
    Image3->setObjectName(QStringLiteral("Image3"));
    // The label covers the frame's inside and paints its own background, which fillSwatch sets to
    // the swatch colour.
    Image3->setGeometry(Panel4->contentsRect());
    Image3->setAutoFillBackground(true);
    // Paints the initial silver swatch.
    fillSwatch(m_swatch);

    if (!m_chooser) {
        // Fallback when no chooser is given: QColorDialog returns an invalid colour on cancel,
        // which becomes nullopt.
        m_chooser = [](QWidget *owner, QRgb start) -> std::optional<QRgb> {
            const QColor c = QColorDialog::getColor(QColor(start), owner);
            if (!c.isValid())
                return std::nullopt;
            return c.rgb();
        };
    }
}

void TAlphaForm::fillSwatch(QRgb colour)
{
    // The swatch colour is also what storeControls saves as the custom colour and what
    // RadioGroup1Click passes to blendItemColor.
    m_swatch = colour;
    QPalette pal = Image3->palette();
    pal.setColor(QPalette::Window, QColor(colour));
    Image3->setPalette(pal);
    Image3->update();
}

EffectTransform TAlphaForm::currentTransform() const
{
    // Uses m_colour, which the radio, custom colour and reset handlers keep current, not the
    // checked radio directly.
    return EffectTransform::colorBlend(TrackAlfa->value(), m_colour);
}

void TAlphaForm::loadControls()
{
    // In colour mode the stored colour, custom swatch and custom caption are restored and the
    // matching item is checked; picture mode shows item 0 and hides the colour choice.
    if (!m_pictureBlend) {
        m_colour = m_parameters.BlendColor;
        fillSwatch(m_parameters.BlendCustomColor);
        RadioItems->button(8)->setText(customColorCaption(m_parameters.BlendCustomColor));
        RadioItems->button(blendItemFor(m_parameters.BlendColor, m_parameters.BlendCustomColor))->setChecked(true);
    } else {
        RadioItems->button(0)->setChecked(true);
    }
    // Opacity is restored in both modes.
    TrackAlfa->setValue(m_parameters.BlendPosition);
    Panel3->setText(QString::number(TrackAlfa->value()));
    RadioGroup1->setEnabled(!m_pictureBlend);
    BitBtn3->setEnabled(!m_pictureBlend);
    Panel4->setVisible(!m_pictureBlend);
}

void TAlphaForm::storeControls()
{
    // Writes the opacity, the current colour and the swatch colour into the shared parameters.
    m_parameters.BlendPosition = TrackAlfa->value();
    m_parameters.BlendColor = m_colour;
    m_parameters.BlendCustomColor = m_swatch;
}

void TAlphaForm::writeValuePanels()
{
    // The panel shows the alpha derived from the position, not the position.
    Panel3->setText(QString::number(previewAlpha(TrackAlfa->value())));
}

QImage TAlphaForm::makePreviewResult() const
{
    // Colour mode uses the base form's preview; only picture mode builds its own.
    if (!m_pictureBlend)
        return TEffectForm::makePreviewResult();
    // The placed picture (the Before box) over what lay under it.
    QImage result = previewBlock(m_under, QPoint(0, 0), PreviewSource.size());
    // A null block is returned unblended.
    if (!result.isNull())
        BlendPicture(result, PreviewSource, previewAlpha(TrackAlfa->value()));
    return result;
}

void TAlphaForm::RadioGroup1Click()
{
    // A missing check counts as item 0; the swatch is passed so the item's colour can be resolved
    // against it.
    m_colour = blendItemColor(std::max(0, RadioItems->checkedId()), m_swatch);
    UpdatePreview();
}

void TAlphaForm::BitBtn3Click()
{
    // The dialog starts from the last custom colour; cancelling leaves colour, swatch and caption
    // untouched.
    const std::optional<QRgb> chosen = m_chooser(this, m_lastCustomColor);
    if (!chosen)
        return;
    // Forces the alpha byte to opaque, e.g. 0x00336699 becomes 0xFF336699.
    m_lastCustomColor = *chosen | 0xFF000000u;
    RadioItems->button(8)->setText(customColorCaption(m_lastCustomColor));
    fillSwatch(m_lastCustomColor);
    // The new colour takes effect immediately, then the preview is refreshed.
    m_colour = m_lastCustomColor;
    UpdatePreview();
}

void TAlphaForm::ButResetClick()
{
    RadioItems->button(0)->setChecked(true);
    // The colour is resolved before the swatch below is reset to silver.
    m_colour = blendItemColor(0, m_swatch);
    TrackAlfa->blockSignals(true);
    TrackAlfa->setValue(kBlendPositionDefault);
    TrackAlfa->blockSignals(false);
    // The panel is written directly because the slider's signals were blocked while it moved.
    Panel3->setText(QStringLiteral("0"));
    fillSwatch(0xFFC0C0C0u);
    UpdatePreview();
}

} // namespace orvex
