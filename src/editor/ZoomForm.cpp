#include "editor/ZoomForm.h"

namespace orvex {

TZoomForm::TZoomForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ZoomForm"));
    setWindowTitle(QStringLiteral("Zoom"));
}

} // namespace orvex
