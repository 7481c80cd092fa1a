/*
 * Builds the zoom window: a tool bar with Refresh, a scale list and a Grid toggle above a scroll
 * area that holds a TZoomPaintBox. The paint box asks the session to render only the exposed
 * rectangle. It reports left and right presses and releases, and every pointer move, in floored
 * device-independent pixels. The form passes button clicks and scale choices on as its own
 * signals, while setSession and showState pull the paint size, scale index and grid state back
 * from the session. The form also fits its client area to the creation size once frame margins are
 * known, activates itself when the pointer moves over the viewport, and emits hidden on
 * non-spontaneous hides.
 */
#include "editor/ZoomForm.h"

#include "base/ScreenPpi.h"
#include "editor/tools/ZoomView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace orvex {

namespace {

// On a scaled screen the pointer lands between device-independent pixels;
// the pixel it is in is the one below and left of it, never the rounded one.
QPoint flooredPosition(const QMouseEvent *event)
{
    const QPointF p = event->position();
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

} // namespace

TZoomPaintBox::TZoomPaintBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawImage"));
    // Tracking makes moved fire even when no button is held.
    setMouseTracking(true);
    // Qt does not erase the exposed area before paintEvent; the rendered part is drawn over it
    // instead.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TZoomPaintBox::paintEvent(QPaintEvent *event)
{
    if (!m_session)
        return;
    const QRect part = event->rect();
    // The rectangle is in the paint box's own coordinates, and the result is drawn at its
    // top-left, so the session's image must match that rectangle.
    const QImage shown = m_session->render(part);
    if (shown.isNull())
        return;
    // Image pixels become scale x scale blocks of device-independent pixels;
    // on a scaled screen each of those is drawn without smoothing.
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(part.topLeft(), shown);
}

void TZoomPaintBox::mousePressEvent(QMouseEvent *event)
{
    // Middle and other buttons emit no pressed signal.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit pressed(event->button(), flooredPosition(event));
}

void TZoomPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(flooredPosition(event));
}

void TZoomPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit released(event->button(), flooredPosition(event));
}

// PPI is read once here; px scales 96-ppi sizes by it, so at 144 ppi px(20) is 30.
TZoomForm::TZoomForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), PPI(screenPpi())
{
    setObjectName(QStringLiteral("ZoomForm"));
    setWindowTitle(QStringLiteral("Zoom"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setCursor(Qt::ArrowCursor);
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(px(2), px(2), px(2), px(2));
    bar->setSpacing(px(2));
    BRefresh = new QToolButton(ToolBar1);
    BRefresh->setObjectName(QStringLiteral("BRefresh"));
    BRefresh->setText(QStringLiteral("Refresh"));
    BRefresh->setToolTip(QStringLiteral("Refresh"));
    BRefresh->setAutoRaise(true);
    ComboBox1 = new QComboBox(ToolBar1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Scale"));
    ComboBox1->addItems(zoomScaleItems());
    // Index 0 holds only until showState sets the session's index.
    ComboBox1->setCurrentIndex(0);
    BGrid = new QToolButton(ToolBar1);
    BGrid->setObjectName(QStringLiteral("BGrid"));
    BGrid->setText(QStringLiteral("Grid"));
    BGrid->setToolTip(QStringLiteral("Grid"));
    BGrid->setCheckable(true);
    BGrid->setAutoRaise(true);
    bar->addWidget(BRefresh);
    bar->addWidget(ComboBox1);
    bar->addWidget(BGrid);
    bar->addStretch(1);
    // The buttons leave the focus to the scale list (its arrow keys).
    for (QWidget *w : std::initializer_list<QWidget *>{BRefresh, BGrid})
        w->setFocusPolicy(Qt::NoFocus);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The paint box keeps the size showState gives it, so the scroll area scrolls over a large
    // picture instead of squeezing it.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tracking on the viewport lets eventFilter see moves without a button held.
    ScrollBox1->viewport()->setMouseTracking(true);
    ScrollBox1->viewport()->installEventFilter(this);
    DrawImage = new TZoomPaintBox;
    // Zero size until a session supplies paintSize.
    DrawImage->resize(0, 0);
    ScrollBox1->setWidget(DrawImage);
    // The viewport fills with the Window role, which setBackgroundColour changes; it shows around
    // a picture smaller than the viewport.
    ScrollBox1->viewport()->setBackgroundRole(QPalette::Window);
    ScrollBox1->viewport()->setAutoFillBackground(true);

    root->addWidget(ToolBar1);
    root->addWidget(ScrollBox1, 1);

    connect(BRefresh, &QToolButton::clicked, this, &TZoomForm::refreshClicked);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TZoomForm::scaleChosen);
    connect(BGrid, &QToolButton::clicked, this, &TZoomForm::gridClicked);

    setMinimumSize(px(150), px(100));
    // This is the outer size; event() later subtracts the frame margins from it.
    resize(creationSize());
    // Away from the toolbox, which sits at the top left.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // area.right() + 1 is the exclusive right edge; with an area from 0 to 1919 at 96 ppi, x
        // is 1920 - 230 - 20 = 1670.
        move(area.right() + 1 - creationSize().width() - px(20), area.top() + px(20));
    }
}

void TZoomForm::setSession(const ZoomSession *session)
{
    // With a null session, showState returns early, so size and controls keep their last state,
    // and paintEvent draws nothing.
    m_session = session;
    DrawImage->setSession(session);
    showState();
}

void TZoomForm::showState()
{
    if (!m_session)
        return;
    // The paint box is resized before the repaint so that the scroll range already matches the new
    // scale.
    DrawImage->resize(m_session->paintSize());
    {
        // The blocker keeps this programmatic change from emitting scaleChosen back to the
        // controller.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(m_session->scaleIndex());
    }
    // setChecked does not emit clicked, so gridClicked is not re-emitted here.
    BGrid->setChecked(m_session->grid());
    DrawImage->update();
}

void TZoomForm::setBackgroundColour(quint32 colour)
{
    QPalette pal = ScrollBox1->viewport()->palette();
    // The low byte is red, the next green and the third blue: 0x00FF8000 gives red 0x00, green
    // 0x80 and blue 0xFF.
    pal.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    ScrollBox1->viewport()->setPalette(pal);
}

bool TZoomForm::event(QEvent *event)
{
    // The base class runs first so that the Show or Move has been processed before the margins are
    // read.
    const bool handled = QWidget::event(event);
    // The creation size is that of the whole window; once the window
    // manager's decorations are known the client area is fitted to it, once.
    if (!m_sized && (event->type() == QEvent::Show || event->type() == QEvent::Move)) {
        // Null margins mean the decorations are not yet known; the check repeats on every Show or
        // Move until they are.
        if (const QWindow *window = windowHandle(); window && !window->frameMargins().isNull()) {
            m_sized = true;
            const QMargins m = window->frameMargins();
            // With a creation size of 230 x 299 and margins of 1, 1, 30 and 1, the client area
            // becomes 228 x 268.
            resize(creationSize() - QSize(m.left() + m.right(), m.top() + m.bottom()));
        }
    }
    return handled;
}

bool TZoomForm::eventFilter(QObject *watched, QEvent *event)
{
    // The window is activated when the pointer moves over the picture, without a click.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::MouseMove && isVisible() && !isActiveWindow())
        activateWindow();
    // The event is not consumed and still reaches the viewport.
    return QWidget::eventFilter(watched, event);
}

void TZoomForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Iconified by the window manager is not closed.
    if (!event->spontaneous())
        emit hidden();
}

} // namespace orvex
