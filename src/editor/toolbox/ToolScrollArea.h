#pragma once

#include <QScrollArea>

namespace orvex {

// Holds the toolbox's tools: they always take the area's width and at least
// its height, and scroll (vertically only) when their least height does not
// fit, as on a scaled desktop with a low screen.
class TToolScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit TToolScrollArea(QWidget *parent = nullptr);

    // Sizes the held widget for the area's current size.
    void fitWidget();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace orvex
