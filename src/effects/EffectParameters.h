#pragma once

#include <QRgb>

namespace orvex {

// What the effect dialogs chose, as control positions and item indexes
// (each transform derives its values from them).  Lives for the program run
// and starts from these defaults every time; only a dialog's OK changes it.
struct EffectParameters {
    int GammaPosition = 8;
    int BlendPosition = 0;
    QRgb BlendColor = 0xFFFFFFFFu;       // white
    QRgb BlendCustomColor = 0xFFC0C0C0u; // silver
    int HuePosition = 15;
    int LightnessPosition = 10;
    int SaturationPosition = 10;
    int RedPosition = 16;
    int GreenPosition = 16;
    int BluePosition = 16;
    int ReliefKind = 0;
    int SharpKind = 0;
    int SmoothKind = 0;

    bool operator==(const EffectParameters &) const = default;
};

} // namespace orvex
