#include "editor/toolbox/ToolScrollArea.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace orvex {

TToolScrollArea::TToolScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Sized here, not by the area: its own resizing would ask the tools'
    // height for the width, which some controls answer far too high.
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);
}

void TToolScrollArea::fitWidget()
{
    QWidget *tools = widget();
    if (!tools)
        return;
    const QSize room = maximumViewportSize();
    const int least = tools->minimumSizeHint().height();
    const bool scrolls = least > room.height();
    const int width = room.width() - (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
    tools->resize(std::max(1, width), std::max(room.height(), least));
}

void TToolScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitWidget();
}

bool TToolScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // Another tool's option panel may need more or less height.
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        fitWidget();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace orvex
