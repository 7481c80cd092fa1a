/*
 * A dialog where the user places and sizes a picture on the printed page before printing.
 * setPrintJob must be called before the dialog is shown: it stores the picture and builds m_model,
 * which holds the page, the printable area and the picture's placement. FormShow lays out the
 * page, outline and picture from the model; drags on PictureBox and changes of the size slider go
 * through the handlers to the model and back into widget geometry and the position and size texts.
 * Closing ends any drag and drops the picture and its scaled copy, and target() gives the model's
 * result.
 */
#include "print/FormPreview.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <functional>

namespace orvex {

namespace {

// The printable area: a dotted outline, no fill; the pointer goes through.
class DottedOutline : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A zero-width pen is one device pixel wide; shrinking the rectangle by one keeps the right
    // and bottom lines inside the widget.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPen pen(Qt::black, 0, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The picture on the page: its painting and the left button's drag go to
// the window's handlers.
class PictureBox : public QWidget {
public:
    // The box is painted entirely by PaintBox1Paint, either with a white fill or with a pixmap of
    // the box's size, so Qt need not clear it first.
    explicit PictureBox(TFormPreview &form, QWidget *parent) : QWidget(parent), m_form(form)
    {
        setCursor(Qt::SizeAllCursor);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_form.PaintBox1Paint(p);
    }
    // The preview pixel under the pointer, inside the picture.
    QPoint at(const QMouseEvent *e) const
    {
        // Each coordinate is passed with the device pixel ratio to previewPixel.
        const qreal ratio = devicePixelRatioF();
        return QPoint(previewPixel(e->position().x(), ratio), previewPixel(e->position().y(), ratio));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form.PaintBox1MouseDown(at(e));
    }
    // Moves are forwarded with or without a button held; the window's handler ignores them unless
    // a drag is under way.
    void mouseMoveEvent(QMouseEvent *e) override { m_form.PaintBox1MouseMove(at(e)); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form.PaintBox1MouseUp();
    }

private:
    TFormPreview &m_form;
};

// The size slider, drawn by the window: the style's tick marks, a plain
// channel inset by 3 pixels, and the thumb picture in place of the style's.
class ThumbTrackBar : public QSlider {
public:
    ThumbTrackBar(const QLabel &thumb, QWidget *parent) : QSlider(Qt::Vertical, parent), m_thumb(thumb) {}

    // Where the middle of the thumb is for `value`, in the slider's
    // coordinates.
    int centreOf(int value) const
    {
        // The handle rectangle is computed for `value` on a copied style option, so the slider's
        // own value is left unchanged.
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.sliderPosition = value;
        opt.sliderValue = value;
        return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this).center().y();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        // Groove and handle are measured before subControls is narrowed; the style then draws only
        // the tick marks.
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        opt.subControls = QStyle::SC_SliderTickmarks;
        style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
        const QRect channel = groove.adjusted(3, 3, -3, -3);
        p.setPen(palette().color(QPalette::Dark));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRect(channel.adjusted(0, 0, -1, -1));
        const QPixmap thumb = m_thumb.pixmap();
        // The logical size keeps the thumb at 18 x 8 on high-density screens, centred on the
        // style's handle.
        QRect at(QPoint(0, 0), thumb.deviceIndependentSize().toSize());
        at.moveCenter(handle.center());
        p.drawPixmap(at, thumb);
    }

private:
    const QLabel &m_thumb;
};

// A label that answers a click of the left button.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString &text, std::function<void()> clicked, QWidget *parent)
        : QLabel(text, parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Releasing outside the label after pressing on it cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// The 18 x 8 thumb: a flat pointer toward the tick marks.
QPixmap thumbPicture(qreal ratio)
{
    // Drawn at device resolution; the half-pixel coordinates put the 1-pixel outline on pixel
    // centres so it stays sharp.
    QPixmap pm(QSize(18, 8) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF outline[] = {{0.5, 0.5}, {12.5, 0.5}, {17.5, 4.0}, {12.5, 7.5}, {0.5, 7.5}};
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(QColor(0x30, 0x6c, 0xc8));
    p.drawPolygon(outline, 5);
    p.setPen(QColor(0xa8, 0xc8, 0xf0));
    p.drawLine(QPointF(1.5, 1.5), QPointF(12, 1.5));
    return pm;
}

QLabel *whitePanel(const QString &hint, QWidget *parent)
{
    auto *panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);
    panel->setToolTip(hint);
    return panel;
}

} // namespace

TFormPreview::TFormPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("Configuration of a screenshot's position and a size for printing"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(494, 439);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Not resizable, so Panel1 keeps the page's size and the scroll bars appear when the page is
    // larger than the box.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Steps of one pixel: PaintBox1MouseMove multiplies the model's scroll steps by this single
    // step.
    ScrollBox1->horizontalScrollBar()->setSingleStep(1);
    ScrollBox1->verticalScrollBar()->setSingleStep(1);

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    // A placeholder size until FormShow sets the page's size.
    Panel1->resize(1, 1);
    ScrollBox1->setWidget(Panel1);

    Shape1 = new DottedOutline(Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    PaintBox1 = new PictureBox(*this, Panel1);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Image1 stays hidden; it only holds the thumb picture that ThumbTrackBar paints.
    Image1->setPixmap(thumbPicture(devicePixelRatioF()));
    Image1->hide();

    auto *track = new ThumbTrackBar(*Image1, this);
    TrackBar1 = track;
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // Sizes in percent, 10 to 1000, starting at 100, matching the three labels.
    TrackBar1->setRange(10, 1000);
    TrackBar1->setValue(100);
    TrackBar1->setTickInterval(30);
    TrackBar1->setTickPosition(QSlider::TicksRight);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(10);
    // The smallest size at the top, as the size labels read downward.
    TrackBar1->setInvertedAppearance(true);
    // Reverses wheel direction as well, so it matches the inverted look.
    TrackBar1->setInvertedControls(true);
    TrackBar1->setCursor(Qt::PointingHandCursor);
    // The keyboard stays with OK, so that Enter prints whatever was touched.
    TrackBar1->setFocusPolicy(Qt::NoFocus);
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });

    Label3 = new ClickLabel(
        QStringLiteral("10%"), [this] { Label3Click(); }, this);
    Label1 = new ClickLabel(
        QStringLiteral("100%"), [this] { Label1Click(); }, this);
    Label2 = new ClickLabel(
        QStringLiteral("1000%"), [this] { Label2Click(); }, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));

    Panel3 = whitePanel(QStringLiteral("Size"), this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel2 = whitePanel(QStringLiteral("Position"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    placeControls();
}

TFormPreview::~TFormPreview() = default;

// Fixed positions for the 494 x 439 dialog; only the scroll box's size is computed.
void TFormPreview::placeControls()
{
    const QSize box = scrollBoxSize();
    ScrollBox1->setGeometry(8, 8, box.width(), box.height());
    TrackBar1->setGeometry(409, 8, 34, 330);
    Panel3->setGeometry(409, 350, 77, 24);
    Panel2->setGeometry(8, 402, 220, 29);
    Button1->setGeometry(322, 402, 80, 29);
    Button2->setGeometry(408, 402, 80, 29);
    placeLabels();
}

void TFormPreview::placeLabels()
{
    // Each label beside the thumb's place for its value.
    auto *track = static_cast<ThumbTrackBar *>(TrackBar1);
    // The labels sit 3 pixels right of the slider, each centred on the thumb's place for its value
    // and kept inside the dialog.
    const int x = TrackBar1->geometry().right() + 3;
    for (auto [label, value] : {std::pair{Label3, 10}, std::pair{Label1, 100}, std::pair{Label2, 1000}}) {
        label->adjustSize();
        const int y = TrackBar1->y() + track->centreOf(value) - label->height() / 2;
        label->move(x, std::clamp(y, 0, height() - label->height()));
    }
    // "10%" and "100%" lie close together; the latter keeps clear below.
    if (Label1->y() < Label3->geometry().bottom() + 2)
        Label1->move(Label1->x(), Label3->geometry().bottom() + 2);
}

void TFormPreview::setPrintJob(const PrintLayout &layout, const QImage &picture)
{
    // Clearing the scaled copy makes the next showPicture scale the new picture.
    m_picture = picture;
    m_shown = QPixmap();
    // The model starts from the layout, the scroll box's size and the slider's current percent.
    m_model.emplace(layout, ScrollBox1->size(), TrackBar1->value());
}

QRect TFormPreview::target() const
{
    // An empty rectangle when no print job was given.
    return m_model ? m_model->target() : QRect();
}

bool TFormPreview::abortPrinting()
{
    // Returns false when the dialog is not open; m_aborted is reset by the next FormShow.
    if (!isVisible())
        return false;
    m_aborted = true;
    reject();
    return true;
}

void TFormPreview::showEvent(QShowEvent *event)
{
    if (const QScreen *s = screen()) {
        // Centred; on a screen too low for it, the title bar stays in
        // sight so that the window can still be moved.
        const QRect available = s->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        // After centring, a frame taller or wider than the screen is pushed back so its top and
        // left edges stay on the available area.
        frame.moveTop(std::max(frame.top(), available.top()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    // The labels are placed again on each show.
    placeLabels();
    FormShow();
}

void TFormPreview::hideEvent(QHideEvent *event)
{
    FormClose();
    QDialog::hideEvent(event);
}

void TFormPreview::keyPressEvent(QKeyEvent *event)
{
    // Esc belongs to the program: while a print job is open it aborts the
    // job (on its release), which also closes this window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Swallowing plain Esc stops QDialog from rejecting the dialog on its own.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormPreview::FormShow()
{
    m_aborted = false;
    // Without a model nothing is laid out and the widgets keep their previous state.
    if (!m_model)
        return;
    m_model->open(TrackBar1->value());
    Panel3->setText(m_model->sizeText());
    Panel1->setFixedSize(m_model->page());
    Shape1->setGeometry(m_model->area());
    // Each showing starts with the view at the page's top left corner.
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    showPicture();
    // Focus on OK so that Enter accepts.
    Button1->setFocus();
}

void TFormPreview::FormClose()
{
    // A drag cut short by the window closing ends here; the picture's
    // preview is not kept, the next print brings its own.
    if (m_model && m_model->dragging())
        m_model->release();
    m_shown = QPixmap();
    m_picture = QImage();
}

void TFormPreview::showPicture()
{
    // Requires m_model; every caller checks it first.
    const QRect at = m_model->picture();
    PaintBox1->setGeometry(at);
    PaintBox1->raise();
    const qreal ratio = PaintBox1->devicePixelRatioF();
    const QSize device = (QSizeF(at.size()) * ratio).toSize();
    // The picture is scaled again only when the box's device size changed, so moving the box
    // reuses the existing pixmap.
    if (m_shown.isNull() || m_shown.size() != device) {
        // A reduced picture is smoothed so that it still reads; an enlarged
        // one shows its pixels as paper will.
        const bool reduced = device.width() < m_picture.width() || device.height() < m_picture.height();
        m_shown = QPixmap::fromImage(m_picture.scaled(device, Qt::IgnoreAspectRatio,
                                                      reduced ? Qt::SmoothTransformation : Qt::FastTransformation));
        m_shown.setDevicePixelRatio(ratio);
    }
    PaintBox1->update();
    Panel2->setText(m_model->positionText());
}

void TFormPreview::PaintBox1Paint(QPainter &painter)
{
    if (m_shown.isNull())
        painter.fillRect(PaintBox1->rect(), Qt::white);
    else
        painter.drawPixmap(0, 0, m_shown);
}

void TFormPreview::PaintBox1MouseDown(QPoint at)
{
    if (m_model)
        m_model->press(at);
}

void TFormPreview::PaintBox1MouseMove(QPoint at)
{
    if (!m_model || !m_model->dragging())
        return;
    // The model returns scroll steps when the drag reaches the edge of the view; one step is one
    // pixel, so (-1, 0) with the horizontal bar at 20 moves it to 19.
    const QPoint scroll = m_model->move(at);
    // Only the box's position changes during a drag; its size and pixmap stay as they are.
    PaintBox1->move(m_model->picture().topLeft());
    if (scroll.x() != 0) {
        QScrollBar *bar = ScrollBox1->horizontalScrollBar();
        bar->setValue(bar->value() + scroll.x() * bar->singleStep());
    }
    if (scroll.y() != 0) {
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() + scroll.y() * bar->singleStep());
    }
    Panel2->setText(m_model->positionText());
}

void TFormPreview::PaintBox1MouseUp()
{
    if (m_model && m_model->dragging())
        m_model->release();
}

void TFormPreview::TrackBar1Change()
{
    if (!m_model)
        return;
    // A new size puts the view back at the page's top left, and showPicture scales the picture to
    // the new box.
    m_model->setPercent(TrackBar1->value());
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    showPicture();
    Panel3->setText(m_model->sizeText());
}

void TFormPreview::Label1Click()
{
    // setValue emits valueChanged, and thus reaches TrackBar1Change, only when the value actually
    // changes.
    TrackBar1->setValue(100);
}

void TFormPreview::Label2Click()
{
    TrackBar1->setValue(1000);
}

void TFormPreview::Label3Click()
{
    TrackBar1->setValue(10);
}

} // namespace orvex
