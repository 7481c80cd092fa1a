#include "options/OptionForm.h"

namespace orvex {

TOptionForm::TOptionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(QStringLiteral("Options..."));
}

} // namespace orvex
