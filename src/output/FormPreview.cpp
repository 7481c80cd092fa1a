/*
 * Builds the print preview as an empty top-level window with a fixed object name and title.
 */
#include "output/FormPreview.h"

namespace orvex {

TFormPreview::TFormPreview(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("Print preview"));
}

} // namespace orvex
