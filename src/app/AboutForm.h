#pragma once

#include <QDialog>

namespace orvex {

// The About box: version and links to the maker's web site and support address.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);
};

} // namespace orvex
