#pragma once

#include <QWidget>

namespace orvex {

class TRotateForm : public QWidget {
    Q_OBJECT
public:
    explicit TRotateForm(QWidget *parent = nullptr);
};

} // namespace orvex
