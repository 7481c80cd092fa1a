#include "effects/RotateForm.h"

namespace orvex {

TRotateForm::TRotateForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("RotateForm"));
    setWindowTitle(QStringLiteral("Transform (rotate, resize)"));
}

} // namespace orvex
