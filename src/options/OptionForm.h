#pragma once

#include <QDialog>

namespace orvex {

class TOptionForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionForm(QWidget *parent = nullptr);
};

} // namespace orvex
