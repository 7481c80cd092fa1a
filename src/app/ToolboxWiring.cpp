#include "app/ToolboxWiring.h"

#include "app/KeyFilter.h"
#include "editor/ArrowForm.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "effects/EffectsController.h"
#include "effects/RotateController.h"

#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QLineEdit>

#include <algorithm>

namespace orvex {

void connectToolbox(TEditorForm &toolbox, QObject *context, const ToolboxParts &parts)
{
    TEditorForm *editor = &toolbox;
    CaptureViewController *view = &parts.view;
    EffectsController *effects = &parts.effects;
    DialogMarkerPort *markers = &parts.markers;
    // The toolbox's colour dialog, marked as open while it runs (the font
    // dialog is the capture view's own).
    QObject::connect(editor, &TEditorForm::colourDialogWanted, context, [editor, markers](QRgb start) {
        QColor chosen;
        {
            DialogMarkerScope open(*markers, DialogMarker::ColourDialog);
            chosen = QColorDialog::getColor(QColor::fromRgb(start), editor);
        }
        if (chosen.isValid())
            editor->applyDialogColour(chosen.rgb());
    });
    // The "..." beside either arrow: the arrow options, stored for the next arrow.
    QObject::connect(editor, &TEditorForm::arrowOptionsClicked, context,
                     [editor, markers, session = &parts.session, settings = &parts.settings](FigureKind kind) {
                         openArrowOptions(*editor, kind, *session, *settings, *markers);
                     });
    // The Goodies buttons apply their effect to the selection; their "..."
    // buttons open the effect's dialog, which applies it on OK.  "Transform"
    // turns and scales a copy of the selection in a window of its own.
    QObject::connect(editor, &TEditorForm::effectClicked, context,
                     [effects](EffectKind kind) { effects->applyEffect(kind); });
    QObject::connect(editor, &TEditorForm::effectDialogClicked, context, [effects](EffectKind kind) {
        // Redact has no dialog of its own: its "..." chooses the colour.
        if (kind == EffectKind::Redact)
            effects->chooseRedactColour();
        else
            effects->openEffectDialog(kind);
    });
    if (parts.rotate)
        QObject::connect(editor, &TEditorForm::transformClicked, context, [rotate = parts.rotate, view] {
            if (RotateController *controller = rotate())
                controller->open([view] { return view->CopySelection(); });
        });
    // The Picture tool: "..." loads a picture to place, the combo box
    // mirrors it.
    QObject::connect(editor, &TEditorForm::selectPictureClicked, context, [editor, view] {
        view->BSelectImageClick();
        editor->setFlipEnabled(view->placement().flipEnabled());
    });
    QObject::connect(editor, &TEditorForm::mirrorChosen, context,
                     [view](int index) { view->setPictureFlip(PictureFlip(std::clamp(index, 0, 3))); });
    // "Blend" lays the committed picture over what was under it; its
    // "..." chooses the alpha first.
    QObject::connect(editor, &TEditorForm::blendPictureClicked, context, [view, effects] {
        effects->blendPicture(view->placement().shown(), view->placement().position());
    });
    QObject::connect(editor, &TEditorForm::blendPictureSetClicked, context, [view, effects] {
        effects->openPictureBlendDialog(view->placement().shown(), view->placement().position());
    });
}

void connectUndoKeys(KeyFilter &keys, CaptureViewController &view, const CaptureSession &session)
{
    keys.editorKeysAt = [view = &view, session = &session](QObject *target) {
        auto *widget = qobject_cast<QWidget *>(target);
        if (!widget || session->phase != CapturePhase::DesktopView || !view->ScreenPaint)
            return false;
        // The Text tool's box and the toolbox's number fields undo their own typing.
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget))
            return false;
        QWidget *window = widget->window();
        return window == view->ScreenPaint->window() ||
               (view->editor() && window == static_cast<QWidget *>(view->editor()));
    };
    keys.undoRedo = [view = &view](bool redo) {
        if (redo)
            view->ButRedoClick();
        else
            view->ButUndoClick();
    };
}

} // namespace orvex
