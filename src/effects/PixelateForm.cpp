/*
 * The Pixelate dialog links one track bar to a block size held by reference in the caller's
 * settings. It loads the size clamped into the bar's range and shows it in a value panel. It
 * reports the current size as a pixelate transform for the preview and writes the size back when
 * storeControls runs.
 */
#include "effects/PixelateForm.h"

#include "effects/PixelateTransform.h"

#include <algorithm>

namespace orvex {

TPixelateForm::TPixelateForm(QWidget *parent, Colour background, EffectParameters &parameters, std::int32_t &blockSize)
    : TEffectForm(parent, EffectDialog::Pixelate, QSize(328, 228), background, parameters, QPoint(16, 24),
                  QPoint(172, 24), 192),
      m_blockSize(blockSize)
{
    BlockTrack = addTrackBar(QStringLiteral("BlockTrack"), QString(), QRect(16, 136, 260, 44), kPixelateBlockMax, 4,
                             0xFFC0C0C0u, &Panel3, QStringLiteral("Panel3"));
    // The minimum is set after addTrackBar, which only receives the maximum, so the range becomes
    // kPixelateBlockMin to kPixelateBlockMax.
    BlockTrack->setMinimum(kPixelateBlockMin);
    BlockTrack->setSingleStep(1);
    BlockTrack->setToolTip(QStringLiteral("Block size in pixels"));
    BlockTrack->setValue(kPixelateBlockDefault);
}

EffectTransform TPixelateForm::currentTransform() const
{
    return EffectTransform::pixelate(BlockTrack->value());
}

void TPixelateForm::loadControls()
{
    // A stored size outside the track bar's range is clamped so the dialog opens on a valid
    // position.
    BlockTrack->setValue(std::clamp(int(m_blockSize), kPixelateBlockMin, kPixelateBlockMax));
    writeValuePanels();
}

void TPixelateForm::storeControls()
{
    m_blockSize = BlockTrack->value();
}

void TPixelateForm::writeValuePanels()
{
    Panel3->setText(QString::number(BlockTrack->value()));
}

void TPixelateForm::ButResetClick()
{
    // Signals are held off while the bar returns to its default, and the preview is then refreshed
    // by an explicit call.
    BlockTrack->blockSignals(true);
    BlockTrack->setValue(kPixelateBlockDefault);
    BlockTrack->blockSignals(false);
    UpdatePreview();
}

} // namespace orvex
