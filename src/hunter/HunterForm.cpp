#include "hunter/HunterForm.h"

namespace orvex {

THunterForm::THunterForm(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("HunterForm"));
    setWindowTitle(QStringLiteral("Hunter"));
}

} // namespace orvex
