#pragma once

#include <QLocale>
#include <QString>

namespace orvex {

// A number in the general format with up to 15 significant digits and the
// locale's decimal separator, no digit grouping: 1, 0.3, -150, 2.5.
QString generalNumberText(double value, const QLocale &locale = QLocale::system());

} // namespace orvex
