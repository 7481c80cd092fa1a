#pragma once

#include <QWidget>

namespace orvex {

class TZoomForm : public QWidget {
    Q_OBJECT
public:
    explicit TZoomForm(QWidget *parent = nullptr);
};

} // namespace orvex
