#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace orvex {

// In the boxes it watches, Enter moves the focus to the dialog's OK button
// and Esc to its Cancel button; neither closes the dialog from there, so a
// value being typed is never taken or thrown away by accident.  Shortcuts
// of the same keys are held off while such a box has the focus.
class EnterEscFocus : public QObject {
public:
    // Lives as long as `dialog`.
    explicit EnterEscFocus(QWidget *dialog);

    // The buttons Enter and Esc move the focus to; keys pass on until set.
    void setButtons(QWidget *enter, QWidget *escape);
    // Watches the box, and the line edit inside it when it has one (a spin
    // box's keys reach its line edit first).
    void watch(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_enter;
    QPointer<QWidget> m_escape;
};

} // namespace orvex
