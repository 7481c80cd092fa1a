#pragma once

#include "effects/EffectForm.h"

namespace orvex {

// Pixelate: the block size N (2..64), previewed live.  OK stores it into
// the settings' field it was given, which is saved with the settings.
class TPixelateForm : public TEffectForm {
    Q_OBJECT
public:
    TPixelateForm(QWidget *parent, Colour background, EffectParameters &parameters, std::int32_t &blockSize);
    EffectTransform currentTransform() const override;
    void ButResetClick() override;

    TEffectTrackBar *BlockTrack = nullptr;
    QLabel *Panel3 = nullptr;

protected:
    void loadControls() override;
    void storeControls() override;
    void writeValuePanels() override;

private:
    std::int32_t &m_blockSize;
};

} // namespace orvex
