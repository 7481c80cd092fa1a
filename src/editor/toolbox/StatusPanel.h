#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QToolButton;

namespace orvex {

// The toolbox's bottom line: the status text, the progress of a long effect
// and the button that expands or collapses the toolbox.
class TStatusPanel : public QFrame {
    Q_OBJECT
public:
    TStatusPanel(QWidget *parent, int ppi);

    void setText(const QString &text, Qt::Alignment alignment);
    QString text() const;
    Qt::Alignment alignment() const;
    // The expand button's picture: collapse while expanded.
    void showExpanded(bool expanded);

    // The bar is shown at once, since the work that follows holds the event
    // loop.
    void showProgress(int maximum);
    void setProgress(int position);
    void hideProgress();

    QLabel *StatusCaption = nullptr;
    QProgressBar *ProgressB = nullptr;
    QToolButton *SpeedButShowEditor = nullptr;

signals:
    void expandClicked();
};

} // namespace orvex
