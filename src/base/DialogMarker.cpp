/*
 * Maps a dialog marker to the fixed title of the window it stands for, so that window can be found
 * by its title; a marker with no title listed here gives an empty string.
 */
#include "base/DialogMarker.h"

namespace orvex {

QString dialogTitle(DialogMarker marker)
{
    switch (marker) {
    case DialogMarker::Options: return QStringLiteral("Options...");
    case DialogMarker::Arrow: return QStringLiteral("For arrow");
    case DialogMarker::About: return QStringLiteral("About");
    case DialogMarker::IconList: return QStringLiteral("Icon's list");
    case DialogMarker::Gamma: return QStringLiteral("Gamma");
    case DialogMarker::AlphaBlending: return QStringLiteral("Alpha Blending");
    case DialogMarker::Hls: return QStringLiteral("HLS");
    case DialogMarker::Rgb: return QStringLiteral("RGB");
    case DialogMarker::Relief: return QStringLiteral("Relief");
    case DialogMarker::Smooth: return QStringLiteral("Smooth");
    case DialogMarker::Sharpness: return QStringLiteral("Sharpness");
    case DialogMarker::Pixelate: return QStringLiteral("Pixelate");
    // Every other marker, None, PrintPreview, SaveDialog and FormatOptions among them, lands here
    // and gets a null QString.
    default: return QString();
    }
}

} // namespace orvex
