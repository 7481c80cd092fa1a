#pragma once

#include "editor/PictureLoader.h"
#include "editor/PicturePlacement.h"

#include <QImage>
#include <QString>

namespace orvex {

class CaptureViewController;
struct ToolSwitchSteps;

// A loaded or pasted picture on the capture view: chosen (file dialog, icon
// list), armed, placed by a click, floating (dragged, flipped, keys) until
// committed into the capture as one undo step.  While a picture is armed or
// floats, clicks and keys on the view go to it first.  The view's commands
// of the same names come here.
class PicturePlacing {
public:
    explicit PicturePlacing(CaptureViewController &view);

    const PicturePlacement &placement() const { return m_placement; }
    PicturePlacement &placement() { return m_placement; }

    void BSelectImageClick();
    void loadPictureFile(const QString &path);
    bool armLoadedPicture(const PictureLoad &load);
    void armPastedPicture(const QImage &picture);
    bool commitPicture();
    bool placementKey(int key);
    bool flipBoxKey(int key);
    bool toolboxPictureKey(int key, bool inFlipBox);
    void setPictureFlip(PictureFlip flip);
    void dropFloatingPicture();

    // A press on the view that places or commits a picture is not the tool's.
    bool takesClick() const;
    // The release of such a click; true when the placement took it.
    bool mouseUp(QPoint pos);
    // A tool button: the clipboard picture's arming and the blend follow the
    // switch, and another tool commits a floating picture unless a text
    // was drawn instead.
    void switchTool(const ToolSwitchSteps &steps, bool textDrawn);
    // The floating picture, the toolbox's picture controls and preview as
    // the placement now stands.
    void show();
    void showPreview();

private:
    bool keyUsed(PicturePlacement::KeyResult result);
    void showControls();

    CaptureViewController &m_view;
    PicturePlacement m_placement;
};

} // namespace orvex
