#pragma once

#include <QWidget>

namespace orvex {

class TEditorForm : public QWidget {
    Q_OBJECT
public:
    explicit TEditorForm(QWidget *parent = nullptr);
};

} // namespace orvex
