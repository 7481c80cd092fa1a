#pragma once

#include "base/DialogMarker.h"
#include "base/Settings.h"
#include "document/CaptureSession.h"

#include <functional>

class QObject;

namespace orvex {

class CaptureViewController;
class EffectsController;
class KeyFilter;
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

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z run the toolbox's Undo and Redo over a
// shown desktop capture, in the view's window and the toolbox's; a text
// field keeps them for its own text.
void connectUndoKeys(KeyFilter &keys, CaptureViewController &view, const CaptureSession &session);

} // namespace orvex
