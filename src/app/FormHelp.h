#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace orvex {

// Lists the command-line switches.  Created at start, shown without being
// modal, and only hidden when closed.
class TFormHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFormHelp(QWidget *parent = nullptr);

    static QStringList helpLines();

    QPlainTextEdit *Memo1 = nullptr;
};

} // namespace orvex
