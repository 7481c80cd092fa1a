/*
 * Centres the dialog and focuses Save once, on its first show; later shows of the same dialog keep
 * the position the user left.
 */
#include "output/OptionsDialog.h"

#include "output/OptionFormParts.h"

#include <QPushButton>

namespace orvex {

void TOptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TOptionsDialog::FormShow()
{
    centreOnScreen(this);
    if (Button1)
        Button1->setFocus();
}

} // namespace orvex
