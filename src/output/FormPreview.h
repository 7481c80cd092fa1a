/*
 * Declares the print preview window, a plain widget with no members of its own.
 */
#pragma once

#include <QWidget>

namespace orvex {

class TFormPreview : public QWidget {
    Q_OBJECT
public:
    explicit TFormPreview(QWidget *parent = nullptr);
};

} // namespace orvex
