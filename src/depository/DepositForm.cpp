#include "depository/DepositForm.h"

namespace orvex {

TDepositForm::TDepositForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DepositForm"));
    setWindowTitle(QStringLiteral("Depository for screenshots"));
    setMinimumSize(160, 200);
}

} // namespace orvex
