#pragma once

#include "document/CaptureViewState.h"
#include "document/EditHistory.h"
#include "document/IconFile.h"
#include "document/NotXorPen.h"
#include "document/WindowList.h"

#include <QImage>
#include <QVector>
#include <optional>

namespace orvex {

// Where a capture stands.  A delayed capture counts down first; a desktop
// capture then shows its picture full screen, a window capture shows the
// window's picture for picking a part.
enum class CapturePhase { Idle, DesktopCountdown, WindowCountdown, DesktopView, WindowView };

// One capture's state: the pictures, the view over them, their history and
// the windows found in a window capture.  Owned by the capture controller;
// the view glue, saving and the command state read it.
struct CaptureSession {
    CapturePhase phase = CapturePhase::Idle;
    QImage CaptureImage;
    QImage OriginalImage;
    CaptureViewState View;
    EditHistory History;
    QVector<ACTWINDOWPAR> WindowList;
    // 0 none, 1 left to right, 2 top to bottom (the next capture's mirror).
    int FlipMode = 0;
    // The pointer picture drawn into desktop captures, taken once.
    std::optional<IconImage> CursorImages;
    bool CursorImageTaken = false;
    int CountdownValue = 0;
    // What lay under the last committed picture, or the Selection area the
    // colour blend's "..." took: the pixels both blends are laid over.  One
    // copy, written by the picture placement and the effects alike.
    QImage UnderPictureBitmap;

    // A desktop capture, counting down or shown.
    bool CaptureShown() const { return phase == CapturePhase::DesktopCountdown || phase == CapturePhase::DesktopView; }
    // A window capture, counting down or shown.
    bool WindowPickMode() const { return phase == CapturePhase::WindowCountdown || phase == CapturePhase::WindowView; }
    bool CountdownRunning() const
    {
        return phase == CapturePhase::DesktopCountdown || phase == CapturePhase::WindowCountdown;
    }
    // A picture is on the screen.
    bool viewShown() const { return phase == CapturePhase::DesktopView || phase == CapturePhase::WindowView; }
    bool PartSelected() const { return View.selection.PartSelected; }

    // The Selection of CaptureImage, cut to its shape.
    QImage CopySelection(const OutlinePen &pen) const;
    // The capture over the selection's rectangle, not cut to its shape
    // (what the format option dialogs preview).
    QImage selectionPreview() const;
};

} // namespace orvex
