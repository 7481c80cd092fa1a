#pragma once

#include "base/DialogMarker.h"
#include "base/Settings.h"
#include "document/CaptureSession.h"

#include <functional>

class QObject;

namespace orvex {

class CaptureViewController;
class EffectsController;
class RotateController;
class TEditorForm;

// What the toolbox's buttons reach outside the editor.
struct ToolboxParts {
    CaptureViewController &view;
    EffectsController &effects;
    const CaptureSession &session;
    Settings &settings;
    DialogMarkerPort &markers;
    // "Transform"'s window, built when first asked for (null: none).
    std::function<RotateController *()> rotate;
};

// Connects the toolbox's hooks: its colour dialog, the arrow
// options, the Goodies' effects and dialogs, the picture panel.  The
// connections belong to `context`; disconnecting the toolbox from it
// undoes them.
void connectToolbox(TEditorForm &editor, QObject *context, const ToolboxParts &parts);

} // namespace orvex
