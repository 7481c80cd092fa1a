/*
 * Builds the Hunter window and its view widget. TPaintHunter paints the shared bitmap at one
 * bitmap pixel per device pixel and fills the rest with the window colour. It inverts the marker
 * outline over the picture and turns left presses, releases and resizes into signals. THunterForm
 * lays out two tool bars, the view in a sunken panel and a status line, scales its sizes by the
 * screen's PPI, and reports closing and Esc to the controller as signals.
 */
#include "hunter/HunterForm.h"

#include "base/ScreenPpi.h"
#include "hunter/HunterGeometry.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orvex {

TPaintHunter::TPaintHunter(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintHunter"));
    // Every pixel is painted: the bitmap, the window's colour past it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TPaintHunter::pixelSize() const
{
    const qreal s = devicePixelRatioF();
    // Rounds up so that a partly covered device pixel counts: a width of 101 at scale 1.25 is
    // 126.25, which gives 127. The 1e-6 keeps an exact product such as 100 x 1.5 = 150 from
    // rounding up to 151 through floating-point error.
    return QSize(int(std::ceil(width() * s - 1e-6)), int(std::ceil(height() * s - 1e-6)));
}

void TPaintHunter::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // One bitmap pixel per device pixel at any desktop scale.
    const qreal s = devicePixelRatioF();
    // From here on, painter coordinates are device pixels, the same as those of the bitmap and the
    // marker rectangle.
    p.scale(1 / s, 1 / s);
    const QRect all(QPoint(0, 0), pixelSize());
    const QRect shown = m_picture ? m_picture->rect() & all : QRect();
    if (!shown.isEmpty())
        p.drawImage(QPoint(0, 0), *m_picture, shown);
    // The opaque-paint attribute means no background is painted beforehand, so every part outside
    // the bitmap must be filled here.
    for (const QRect &rest : QRegion(all).subtracted(shown))
        p.fillRect(rest, palette().color(QPalette::Window));
    if (!ShapeHunter.visible || ShapeHunter.rect.isEmpty())
        return;
    // The outline inverted pixel by pixel: each pixel once, corners too.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    const QRect r = ShapeHunter.rect;
    const QBrush black(Qt::black);
    // A 5 x 3 rectangle fills 5 top pixels, 5 bottom pixels, then 1 left and 1 right pixel in the
    // middle row: 12 pixels, each once. The height and width checks stop rectangles one or two
    // pixels across from filling the same row or column twice.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), black);
    if (r.height() > 1)
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), black);
    if (r.height() > 2) {
        p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), black);
        if (r.width() > 1)
            p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), black);
    }
}

void TPaintHunter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
}

void TPaintHunter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftReleased();
}

void TPaintHunter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The signal is sent after the base class has taken the new size, so pixelSize() already
    // returns it.
    emit resized();
}

namespace {

QToolButton *toolButton(QWidget *bar, const char *name, const QString &hint, const QString &icon)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setText(hint);
    b->setIcon(QIcon(icon));
    b->setAutoRaise(true);
    // The buttons leave the focus to the scale list (its arrow keys).
    b->setFocusPolicy(Qt::NoFocus);
    // The bar must already have a layout, which toolBar() gives it.
    bar->layout()->addWidget(b);
    return b;
}

QWidget *toolBar(QWidget *parent, const char *name, int margin)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QLatin1String(name));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(margin);
    return bar;
}

} // namespace

// Creates a tool window that stays on top of other windows. PPI is read once; px() scales 96-PPI
// sizes, so px(145) at 144 PPI is 145 * 144 / 96 = 217 after integer division.
THunterForm::THunterForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      PPI(screenPpi())
{
    setObjectName(QStringLiteral("HunterForm"));
    setWindowTitle(QStringLiteral("Hunter"));
    setSizeGripEnabled(false);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = toolBar(this, "ToolBar1", px(2));
    ButCapture = toolButton(ToolBar1, "ButCapture", QStringLiteral("Capture"), QStringLiteral(":/hunter/capture.svg"));
    // Capture is checkable so that its pressed state can show a running hunt.
    ButCapture->setCheckable(true);
    ComboBox1 = new QComboBox(ToolBar1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Scale"));
    ComboBox1->addItems(hunterScaleItems());
    ComboBox1->setCurrentIndex(0);
    ToolBar1->layout()->addWidget(ComboBox1);
    ButCursor = toolButton(ToolBar1, "ButCursor", QStringLiteral("Cursor"), QStringLiteral(":/hunter/cursor.svg"));
    ButCursor->setCheckable(true);
    static_cast<QHBoxLayout *>(ToolBar1->layout())->addStretch(1);

    ToolBar2 = toolBar(this, "ToolBar2", px(2));
    ButSave = toolButton(ToolBar2, "ButSave", QStringLiteral("Save"), QStringLiteral(":/menu/05-save.svg"));
    ButCopy = toolButton(ToolBar2, "ButCopy", QStringLiteral("Copy"), QStringLiteral(":/menu/06-copy.svg"));
    ButPrint = toolButton(ToolBar2, "ButPrint", QStringLiteral("Print"), QStringLiteral(":/menu/14-print.svg"));
    ButMail = toolButton(ToolBar2, "ButMail", QStringLiteral("Send e-mail"), QStringLiteral(":/menu/15-mail.svg"));
    static_cast<QHBoxLayout *>(ToolBar2->layout())->addStretch(1);
    // Nothing can be handed on until a hunt has run.
    setOutputEnabled(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *panel = new QVBoxLayout(Panel1);
    const int bevel = Panel1->frameWidth();
    // Margins equal to the frame width keep the view inside the bevel.
    panel->setContentsMargins(bevel, bevel, bevel, bevel);
    PaintHunter = new TPaintHunter(Panel1);
    panel->addWidget(PaintHunter);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_status = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_status, 1);

    root->addWidget(ToolBar1);
    root->addWidget(ToolBar2);
    // Only the panel takes extra height when the window grows.
    root->addWidget(Panel1, 1);
    root->addWidget(StatusBar1);

    setMinimumSize(px(145), px(145));
    resize(px(210), px(274));
}

void THunterForm::showHunting(bool hunting)
{
    ButCapture->setChecked(hunting);
    ButCapture->setIcon(
        QIcon(hunting ? QStringLiteral(":/hunter/hunting.svg") : QStringLiteral(":/hunter/capture.svg")));
}

void THunterForm::setOutputEnabled(bool enabled)
{
    for (QToolButton *b : {ButSave, ButCopy, ButPrint, ButMail})
        b->setEnabled(enabled);
}

void THunterForm::setStatusText(const QString &text)
{
    m_status->setText(text);
}

QString THunterForm::statusText() const
{
    return m_status->text();
}

void THunterForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Minimised by the window manager is not closed.
    if (!event->spontaneous())
        emit closed();
}

void THunterForm::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Esc is taken over. QDialog would otherwise reject the window on it; instead,
    // the controller decides whether Esc ends a hunt or closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit escapePressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvex
