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

// Where the program keeps the marker: the tray and the keys read it.
class DialogMarkerPort {
public:
    virtual ~DialogMarkerPort() = default;
    virtual void setOpenDialog(DialogMarker marker) = 0;
    virtual DialogMarker openDialog() const = 0;
};

// Marks a modal window as open for as long as it lives, and gives back the
// marker it found however the scope ends (a return, an exception), so that
// a dialog opened over another modal window leaves that one marked.
class DialogMarkerScope {
public:
    DialogMarkerScope(DialogMarkerPort &port, DialogMarker marker) : m_port(port), m_previous(port.openDialog())
    {
        m_port.setOpenDialog(marker);
    }
    ~DialogMarkerScope() { m_port.setOpenDialog(m_previous); }
    DialogMarkerScope(const DialogMarkerScope &) = delete;
    DialogMarkerScope &operator=(const DialogMarkerScope &) = delete;

private:
    DialogMarkerPort &m_port;
    DialogMarker m_previous;
};

} // namespace orvex
