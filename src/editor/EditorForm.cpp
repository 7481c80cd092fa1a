#include "editor/EditorForm.h"

namespace orvex {

// The floating editor toolbox: stays above the capture view, no taskbar entry.
TEditorForm::TEditorForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("EditorForm"));
    setWindowTitle(QStringLiteral("Screen Editor"));
}

} // namespace orvex
