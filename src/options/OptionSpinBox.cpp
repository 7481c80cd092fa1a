#include "options/OptionSpinBox.h"

#include <algorithm>

namespace orvex {

namespace {

// More digits than any range of the dialog has: enough to type past the
// maximum, few enough that the number cannot overflow.
constexpr int kMaxDigits = 9;

bool allDigits(const QString &text)
{
    return !text.isEmpty() && text.size() <= kMaxDigits &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QValidator::State OptionSpinBox::validate(QString &text, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    // Qt refuses the keystroke that takes a number past the maximum; here it
    // is typed and brought into range on leaving the box.
    if (state == QValidator::Invalid && allDigits(text.trimmed()))
        return QValidator::Intermediate;
    return state;
}

void OptionSpinBox::fixup(QString &text) const
{
    const QString digits = text.trimmed();
    const int value = allDigits(digits) ? std::clamp(digits.toInt(), minimum(), maximum()) : minimum();
    text = textFromValue(value);
}

} // namespace orvex
