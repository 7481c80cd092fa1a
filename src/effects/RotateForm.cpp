/*
 * Builds the Transform window in code. Three tool bars (save and copy, angle and rotate, width,
 * height and resize) sit above a scroll area that shows the result at a fixed 4-pixel offset, with
 * a two-label status bar below. Every other size goes through px, which scales from 96 to the PPI
 * read once at construction. TRotatePaintBox sizes itself to its picture in device pixels and
 * draws it unscaled. showResult then resizes the scroll content to match and scrolls back home,
 * and hideEvent reports the hiding through hidden.
 */
#include "effects/RotateForm.h"

#include "base/ScreenPpi.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orvex {

namespace {

// The largest side the size boxes take: what a picture may have on any
// desktop; memory is the real bound and is checked when the picture is made.
constexpr int kMaxSide = 32767;

int deviceScale(const QWidget *w)
{
    // Rounds the ratio to a whole number of at least 1: 1.25 gives 1, and 1.5 gives 2.
    return std::max(1, int(std::lround(w->devicePixelRatioF())));
}

} // namespace

TRotatePaintBox::TRotatePaintBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox1"));
    // paintEvent fills its whole rectangle itself, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRotatePaintBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    const int scale = deviceScale(this);
    // One picture pixel to one device pixel: the box is the picture's size
    // in the window's own pixels, rounded up.
    resize((picture.width() + scale - 1) / scale, (picture.height() + scale - 1) / scale);
    update();
}

void TRotatePaintBox::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // The fill covers the part of the box the picture does not reach when its size was rounded up.
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    if (m_picture.isNull())
        return;
    QImage shown = m_picture;
    // The ratio is set on a copy, so m_picture keeps its own. Drawn at width / scale logical
    // pixels, each picture pixel lands on one device pixel.
    shown.setDevicePixelRatio(deviceScale(this));
    p.drawImage(QPoint(0, 0), shown);
}

TRotateForm::TRotateForm(QWidget *parent) : QWidget(parent, Qt::Tool), PPI(screenPpi())
{
    setObjectName(QStringLiteral("RotateForm"));
    setWindowTitle(QStringLiteral("Transform (rotate, resize)"));
    setCursor(Qt::ArrowCursor);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ControlBar1 = new QWidget(this);
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    auto *bands = new QHBoxLayout(ControlBar1);
    bands->setContentsMargins(px(2), px(2), px(2), px(2));
    bands->setSpacing(px(8));

    // The bars are added to the band row in the order they are made, so Save and Copy come first,
    // then the angle, then the size.
    auto toolBar = [&](const char *name) {
        auto *bar = new QWidget(ControlBar1);
        bar->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(px(2));
        bands->addWidget(bar);
        return row;
    };
    auto button = [&](QHBoxLayout *row, const char *name, const char *hint, const char *icon) {
        auto *b = new QToolButton(row->parentWidget());
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QLatin1String(hint));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setIconSize(QSize(px(20), px(20)));
        b->setAutoRaise(true);
        // A click leaves keyboard focus in whichever spin box had it.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    auto spin = [&](QHBoxLayout *row, const char *name, const char *hint, int max) {
        auto *s = new QSpinBox(row->parentWidget());
        s->setObjectName(QLatin1String(name));
        s->setToolTip(QLatin1String(hint));
        s->setRange(0, max); // digits only: no sign, no other characters
        s->setMinimumWidth(px(56));
        row->addWidget(s);
        return s;
    };

    QHBoxLayout *save = toolBar("ToolBar2");
    ButSave = button(save, "ButSave", "Save", ":/menu/05-save.svg");
    ButCopy = button(save, "ButCopy", "Copy", ":/menu/06-copy.svg");
    QHBoxLayout *turn = toolBar("ToolBar1");
    // The angle takes 0..360 and starts at 45.
    CSpinEdit1 = spin(turn, "CSpinEdit1", "Angle", 360);
    CSpinEdit1->setValue(45);
    turn->addSpacing(px(4));
    ButRotate = button(turn, "ButRotate", "Rotate", ":/transform/rotate.svg");
    QHBoxLayout *sizing = toolBar("ToolBar3");
    CSpinEditWidth = spin(sizing, "CSpinEditWidth", "Width", kMaxSide);
    sizing->addSpacing(px(4));
    CSpinEditHeight = spin(sizing, "CSpinEditHeight", "Height", kMaxSide);
    sizing->addSpacing(px(4));
    ButResize = button(sizing, "ButResize", "Resize", ":/transform/resize.svg");
    ToolBar1 = turn->parentWidget();
    ToolBar2 = save->parentWidget();
    ToolBar3 = sizing->parentWidget();
    // The stretch after the last bar keeps the bars packed to the left.
    bands->addStretch(1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The content keeps the size showResult gives it, and scroll bars appear when it is larger
    // than the view.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_canvas = new QWidget;
    PaintBox1 = new TRotatePaintBox(m_canvas);
    // This 4-pixel margin is not scaled by px, and showResult counts it when sizing the canvas.
    PaintBox1->move(4, 4);
    m_canvas->resize(4, 4);
    ScrollBox1->setWidget(m_canvas);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusSource = new QLabel(StatusBar1);
    StatusSource->setObjectName(QStringLiteral("StatusSource"));
    // The source label is fixed at 150, and the result label takes the rest through its stretch of
    // 1.
    StatusSource->setFixedWidth(px(150));
    StatusResult = new QLabel(StatusBar1);
    StatusResult->setObjectName(QStringLiteral("StatusResult"));
    StatusResult->setMinimumWidth(px(100));
    StatusBar1->addWidget(StatusSource);
    StatusBar1->addWidget(StatusResult, 1);

    root->addWidget(ControlBar1);
    root->addWidget(ScrollBox1, 1);
    root->addWidget(StatusBar1);

    setMinimumSize(px(328), px(110));
    resize(px(328), px(354));
    // The window is centred on the primary screen's full geometry; with no screen it stays where
    // Qt puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->geometry().center());
        move(r.topLeft());
    }
}

void TRotateForm::showResult(const QImage &result)
{
    PaintBox1->setPicture(result);
    // Only the left and top margin is added; the picture's right and bottom edges touch the canvas
    // edges.
    m_canvas->resize(4 + PaintBox1->width(), 4 + PaintBox1->height());
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
}

void TRotateForm::setStatus(const QString &source, const QString &result)
{
    StatusSource->setText(source);
    StatusResult->setText(result);
}

void TRotateForm::hideEvent(QHideEvent *event)
{
    // The base handler runs first, then listeners learn that the window has closed.
    QWidget::hideEvent(event);
    emit hidden();
}

} // namespace orvex
