#pragma once

#include <QDialog>

class QPushButton;

namespace orvex {

// What the four format option dialogs share: the first show centres the
// dialog on the screen and gives "Save" (Button1) the focus; a run shows it
// modally and, on "Save", stores its choices.
class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    QPushButton *Button1 = nullptr; // "Save"

    // Shows the dialog modally; on "Save" calls form.storeInto(into...) and
    // returns true, otherwise changes nothing and returns false.
    template <class Form, class... Into>
    static bool runAndStore(Form &form, Into &...into)
    {
        if (form.exec() != QDialog::Accepted)
            return false;
        form.storeInto(into...);
        return true;
    }

protected:
    void showEvent(QShowEvent *event) override;
    virtual void FormShow();

private:
    bool m_shown = false;
};

} // namespace orvex
