#pragma once

#include <QSpinBox>

namespace orvex {

// A number box that lets a number above its range be typed whole: "500" in
// a box of 10..400 becomes 400 when the box loses the focus, not the "50"
// that refusing the last digit would leave.  Text that is no number counts
// as the minimum.
class OptionSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
};

} // namespace orvex
