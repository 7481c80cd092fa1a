/*
 * Builds the pieces the option dialogs share: conversion between the packed Colour value and
 * QColor, the fixed-size modal form with its buttons and labels, centring on the screen, a preview
 * panel whose inner box is sized by previewBox(), and a slider that paints its own channel and
 * thumb over the style's tick marks.
 */
#include "output/OptionFormParts.h"

#include "output/PreviewGeometry.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>

namespace orvex {

// Red is in the low byte, green in the next and blue in the third, so 0x00336699 gives red 0x99,
// green 0x66 and blue 0x33; the top byte is ignored.
QColor toQColor(Colour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Colour fromQColor(const QColor &c)
{
    // Alpha is dropped, so the top byte always comes back zero.
    return Colour(c.red()) | Colour(c.green()) << 8 | Colour(c.blue()) << 16;
}

void setUpOptionForm(QDialog *form, int clientWidth, int clientHeight, const QString &caption)
{
    form->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    form->setWindowTitle(caption);
    form->setFixedSize(clientWidth, clientHeight);
    form->setModal(true);
}

QPushButton *makeSaveButton(QDialog *form, const QRect &geometry)
{
    auto *b = new QPushButton(QStringLiteral("Save"), form);
    b->setObjectName(QStringLiteral("Button1"));
    b->setGeometry(geometry);
    // Being the default makes Enter press it, but no click handler is connected here, unlike
    // Cancel below, which rejects the dialog.
    b->setDefault(true);
    return b;
}

QPushButton *makeCancelButton(QDialog *form, const QRect &geometry)
{
    auto *b = new QPushButton(QStringLiteral("Cancel"), form);
    b->setObjectName(QStringLiteral("Button2"));
    b->setGeometry(geometry);
    QObject::connect(b, &QPushButton::clicked, form, &QDialog::reject);
    return b;
}

QToolButton *makeResetButton(QWidget *parent, const QRect &geometry, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setToolTip(QStringLiteral("by default"));
    // parent must not be null, since its style supplies the icon.
    b->setIcon(parent->style()->standardIcon(QStyle::SP_BrowserReload));
    b->setAutoRaise(true);
    return b;
}

QLabel *makeLabel(QWidget *parent, const QString &text, QPoint at)
{
    auto *l = new QLabel(text, parent);
    l->move(at);
    l->adjustSize();
    return l;
}

void centreOnScreen(QWidget *form)
{
    // The widget's own screen is preferred, then the primary one; with neither, the form stays
    // where it is. Example: an available area of 1920 x 1040 at the origin has centre (959, 519),
    // so a 400 x 300 form moves to (759, 369).
    if (const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
    }
}

void PreviewBox::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void PreviewBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

PreviewPanel::PreviewPanel(QWidget *parent, QPoint at, Colour background, const QString &boxName)
    : QFrame(parent), m_box(new PreviewBox(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setGeometry(QRect(at, QSize(153, 129)));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(background));
    setPalette(pal);
    m_box->setObjectName(boxName);
}

QSize PreviewPanel::place(QSize source)
{
    // The inner rect leaves out the frame, and the box from previewBox() is shifted by its
    // top-left so it lands inside that frame.
    const QRect inner = contentsRect();
    const QRect box = previewBox(inner.size(), source);
    m_box->setGeometry(box.translated(inner.topLeft()));
    return box.size();
}

namespace {

// The thumb: a small grey pointer with a light edge, pointing down.
QImage makeThumbPicture()
{
    QImage img(13, 11, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QPolygon shape({QPoint(0, 0), QPoint(12, 0), QPoint(12, 5), QPoint(6, 10), QPoint(0, 5)});
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(shape);
    p.setPen(Qt::white);
    p.drawLine(1, 1, 11, 1);
    p.drawLine(1, 1, 1, 5);
    return img;
}

} // namespace

OptionSlider::OptionSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent), m_thumb(makeThumbPicture()) {}

QRect OptionSlider::channelRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    // The channel is the groove inset 2 at the sides, 10 at the top and 6 at the bottom;
    // normalized() keeps the rect valid when the groove is too short for those insets.
    return QRect(QPoint(groove.left() + 2, groove.top() + 10), QPoint(groove.right() - 2, groove.bottom() - 6))
        .normalized();
}

QRect OptionSlider::thumbRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // Only the handle's position is used: the rect takes the thumb picture's own size and sits 12
    // pixels below the handle's top.
    return QRect(handle.topLeft() + QPoint(0, 12), m_thumb.size());
}

void OptionSlider::paintEvent(QPaintEvent *)
{
    // Every repaint pulls the focus back to the target, if one is set and lacks it.
    if (m_focusTarget && !m_focusTarget->hasFocus())
        m_focusTarget->setFocus();
    QPainter p(this);
    // The tick marks come from the style; channel and thumb are ours.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(palette().color(QPalette::Base));
    // The rect is shrunk by one pixel so the pen's outline stays inside the channel.
    p.drawRect(channelRect().adjusted(0, 0, -1, -1));
    p.drawImage(thumbRect(), m_thumb);
}

} // namespace orvex
