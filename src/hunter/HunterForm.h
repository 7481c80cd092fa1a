#pragma once

#include <QDialog>

namespace orvex {

class THunterForm : public QDialog {
    Q_OBJECT
public:
    explicit THunterForm(QWidget *parent = nullptr);
};

} // namespace orvex
