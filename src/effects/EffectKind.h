#pragma once

namespace orvex {

// The effects the Goodies buttons apply to the selection.
enum class EffectKind { Inverse, Grey, Gamma, Rgb, Hls, Relief, Sharpness, Smooth, ColorBlend, Pixelate, Redact };

} // namespace orvex
