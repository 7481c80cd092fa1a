/*
 * Shows an enlarged square of the source picture around a point in Image1, with Shape2 marking the
 * pixel under the pointer. refresh stores the point and redraws Image1's canvas with
 * magnifier::magnifyInto from the stored source, level and background. wheel computes the level
 * with levelAfterWheel and redraws at the stored point only when the level changed. Moving the
 * pointer over Image1 or pressing on it resets the level to 0 without a redraw, and a move also
 * activates the window.
 */
#include "editor/toolbox/MagnifierPanel.h"

#include "editor/toolbox/Magnifier.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/ToolboxButton.h"

#include <QBoxLayout>
#include <QEvent>

#include <algorithm>

namespace orvex {

TMagnifierPanel::TMagnifierPanel(QWidget *parent, int ppi) : QFrame(parent), m_ppi(ppi)
{
    setObjectName(QStringLiteral("PanelZoom"));
    setFixedHeight(toolboxPx(ppi, 103));
    resize(toolboxPx(ppi, 113), toolboxPx(ppi, 103));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new TPictureBox(this, palette().color(QPalette::Window));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    layout->addWidget(Image1);
    Shape2 = new TInvertFrame(Image1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    // The window's width follows the window manager's decorations, so the
    // mark is placed again whenever the magnifier changes size.
    connect(Image1, &TPictureBox::resized, this, &TMagnifierPanel::placeShape2);
}

void TMagnifierPanel::placeShape2()
{
    // At 96 ppi with Image1 112 x 100, the mark is 6 x 6 at (54, 51).
    Shape2->setGeometry(Image1->width() / 2 - 2 * m_ppi / 96, Image1->height() / 2 + m_ppi / 96, toolboxPx(m_ppi, 6),
                        toolboxPx(m_ppi, 6));
}

void TMagnifierPanel::refresh(int x, int y)
{
    m_point = QPoint(x, y);
    m_pointKnown = true;
    // The point is stored before this check, so a later wheel change can redraw once a source and
    // canvas exist.
    if (!m_source || Image1->canvas().isNull())
        return;
    magnifier::magnifyInto(Image1->canvas(), *m_source, m_point, m_level, m_background);
    Image1->update();
}

void TMagnifierPanel::setLevel(int level)
{
    m_level = std::clamp(level, magnifier::MinLevel, magnifier::MaxLevel);
}

void TMagnifierPanel::wheel(int delta, int step)
{
    const int level = magnifier::levelAfterWheel(m_level, delta, step);
    // An unchanged level, from a delta below the step or a level already at its limit, causes no
    // redraw.
    if (level != m_level) {
        m_level = level;
        if (m_pointKnown)
            refresh(m_point.x(), m_point.y());
    }
}

const QImage &TMagnifierPanel::picture() const
{
    return Image1->picture();
}

bool TMagnifierPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1) {
        if (event->type() == QEvent::MouseMove) {
            // The level is reset without a redraw; the next refresh shows level 0.
            m_level = 0;
            if (!window()->isActiveWindow())
                window()->activateWindow();
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_level = 0;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace orvex
