#pragma once

#include <QString>

namespace orvex {

// Which modal window is open (the tray brings it forward on a click, some
// keys leave it alone).  The numbers are the ones the program has always used.
enum class DialogMarker {
    None = -1,
    Options = 1,
    Arrow = 2,
    About = 3,
    PrintPreview = 4,
    SaveDialog = 6,
    OpenPicture = 7,
    IconList = 8,
    FontDialog = 9,
    ColourDialog = 10,
    Gamma = 12,
    AlphaBlending = 13,
    Hls = 14,
    Rgb = 15,
    Relief = 16,
    Smooth = 17,
    Sharpness = 18,
    FormatOptions = 19,
    DepositoryModal = 20,
    HunterFormatOptions = 21,
    Pixelate = 22,
};

// The title of the window a marker stands for, where the window is found by
// its title; empty for the others (the format option dialog is titled with
// the file name being written).
QString dialogTitle(DialogMarker marker);

} // namespace orvex
