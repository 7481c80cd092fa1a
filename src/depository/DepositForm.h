#pragma once

#include <QWidget>

namespace orvex {

class TDepositForm : public QWidget {
    Q_OBJECT
public:
    explicit TDepositForm(QWidget *parent = nullptr);
};

} // namespace orvex
