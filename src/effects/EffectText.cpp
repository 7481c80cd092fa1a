#include "effects/EffectText.h"

namespace orvex {

QString generalNumberText(double value, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = l.toString(value, 'g', 15);
    // The general format writes -0 as 0.
    if (value == 0)
        s = l.toString(0);
    return s;
}

} // namespace orvex
