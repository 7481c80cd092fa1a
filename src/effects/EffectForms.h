#pragma once

#include "effects/EffectForm.h"
#include "effects/Kernel3x3.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <optional>

namespace orvex {

// Gamma: GCorr 0..48, its gamma in Panel3.
class TBrightForm : public TEffectForm {
    Q_OBJECT
public:
    TBrightForm(QWidget *parent, Colour background, EffectParameters &parameters);
    EffectTransform currentTransform() const override;
    void ButResetClick() override;

    TEffectTrackBar *GCorr = nullptr;
    QLabel *Panel3 = nullptr;

protected:
    void loadControls() override;
    void storeControls() override;
    void writeValuePanels() override;
};

// HLS: hue, lightness and saturation offsets.
class THLSForm : public TEffectForm {
    Q_OBJECT
public:
    THLSForm(QWidget *parent, Colour background, EffectParameters &parameters);
    EffectTransform currentTransform() const override;
    void ButResetClick() override;

    TEffectTrackBar *HTrack = nullptr, *LTrack = nullptr, *STrack = nullptr;
    QLabel *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;

protected:
    void loadControls() override;
    void storeControls() override;
    void writeValuePanels() override;
};

// RGB: red, green and blue offsets; stays on top.
class TTrackForm : public TEffectForm {
    Q_OBJECT
public:
    TTrackForm(QWidget *parent, Colour background, EffectParameters &parameters);
    EffectTransform currentTransform() const override;
    void ButResetClick() override;

    TEffectTrackBar *RTrack = nullptr, *GTrack = nullptr, *BTrack = nullptr;
    QLabel *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;

protected:
    void loadControls() override;
    void storeControls() override;
    void writeValuePanels() override;
};

// Relief, Sharpness and Smooth: one kernel chosen in a radio group.
class TKernelForm : public TEffectForm {
    Q_OBJECT
public:
    TKernelForm(QWidget *parent, EffectDialog kind, Colour background, EffectParameters &parameters);
    EffectTransform currentTransform() const override;
    void ButResetClick() override;
    int itemIndex() const;
    void setItemIndex(int item);

    // ReliefGroup, SharpGroup or SmoothGroup.
    QGroupBox *Group = nullptr;
    QButtonGroup *Items = nullptr;

protected:
    void loadControls() override;
    void storeControls() override;

private:
    int &stored() const;
    KernelFamily m_family;
};

// Alpha Blending: opacity and, for the colour blend, the colour.
class TAlphaForm : public TEffectForm {
    Q_OBJECT
public:
    // Runs the colour dialog from a start colour; nullopt when cancelled.
    using ColourChooser = std::function<std::optional<QRgb>(QWidget *parent, QRgb start)>;

    // pictureBlend: the placed picture is blended over `under` (no colour
    // choice); otherwise the dialog colour is laid over `under`.
    TAlphaForm(QWidget *parent, Colour background, EffectParameters &parameters, QRgb &lastCustomColor, QImage under,
               bool pictureBlend, ColourChooser chooser);
    EffectTransform currentTransform() const override;
    void ButResetClick() override;
    void RadioGroup1Click();
    void BitBtn3Click();

    QRgb dialogColour() const { return m_colour; }
    QRgb swatchColour() const { return m_swatch; }

    TEffectTrackBar *TrackAlfa = nullptr;
    QLabel *Panel3 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *RadioItems = nullptr;
    QToolButton *BitBtn3 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Image3 = nullptr;

protected:
    void loadControls() override;
    void storeControls() override;
    void writeValuePanels() override;
    QImage makePreviewResult() const override;

private:
    void fillSwatch(QRgb colour);

    QRgb &m_lastCustomColor;
    QImage m_under;
    bool m_pictureBlend;
    ColourChooser m_chooser;
    QRgb m_colour = 0xFFFFFFFFu;
    QRgb m_swatch = 0xFFC0C0C0u;
};

} // namespace orvex
