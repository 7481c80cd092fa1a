/*
 * Builds the shared frame of the effect dialogs and their hand-drawn track bar. TEffectForm lays
 * out Before and After panels, each holding a TEffectPaintBox that points at the form's
 * PreviewSource or PreviewResult, plus Reset, OK and Cancel. Subclasses add track bars through
 * addTrackBar and supply the controls, the transform and the reset. On the first show the dialog
 * centres itself and runs FormShow, which sizes the boxes, copies the source block, loads the
 * controls with their signals blocked and previews once. After that, each slider change reruns
 * UpdatePreview, and only OK stores the controls back.
 */
#include "effects/EffectForm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>

namespace orvex {

namespace {

constexpr QRgb kThumbKey = 0xFFFF00FFu; // the thumb pictures' transparent colour

// A 13 x 11 pointer pointing down, in `colour` with a dark edge and a light
// top edge, on the key colour (which fills the bottom-left corner).
QImage makeThumbPicture(QRgb colour)
{
    QImage img(13, 11, QImage::Format_RGB32);
    img.fill(kThumbKey);
    QPainter p(&img);
    // The outline runs down both sides to row 5 and meets at the tip (6, 10), so pixel (0, 10)
    // keeps the key colour; paintEvent reads the key from that pixel.
    const QPolygon shape({QPoint(0, 0), QPoint(12, 0), QPoint(12, 5), QPoint(6, 10), QPoint(0, 5)});
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(colour));
    p.drawPolygon(shape);
    p.setPen(Qt::white);
    // The light top and left edges are drawn over the dark outline.
    p.drawLine(1, 1, 11, 1);
    p.drawLine(1, 1, 1, 5);
    return img;
}

QColor fromColour(Colour c)
{
    // Colour holds red in its low byte and blue in its third, the reverse of QRgb's order:
    // 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

void TEffectPaintBox::paintEvent(QPaintEvent *)
{
    // The pointer is to a form member, so the box paints whatever the form last stored there;
    // nothing is drawn while that image is null.
    if (!m_picture || m_picture->isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, *m_picture);
}

TEffectTrackBar::TEffectTrackBar(QWidget *parent, int maximum, int tick, QRgb thumbColour)
    : QSlider(Qt::Horizontal, parent), m_thumb(makeThumbPicture(thumbColour))
{
    setRange(0, maximum);
    setTickInterval(tick);
    setTickPosition(QSlider::TicksBelow);
    // Page Up and Page Down move one tick interval.
    setPageStep(tick);
    setCursor(Qt::PointingHandCursor);
    // Focus comes from both a click and Tab, so the keys work after either.
    setFocusPolicy(Qt::StrongFocus);
}

QRect TEffectTrackBar::channelRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    // The channel runs the groove's length in a band of the control's
    // height, whatever height the style gives its own groove.
    return QRect(QPoint(groove.left() + 2, 10), QPoint(groove.right() - 2, std::max(12, height() / 2 - 2)));
}

QRect TEffectTrackBar::thumbRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // The thumb is centred on the style's handle across and on the channel down, so it follows the
    // value wherever the style puts its handle.
    const int x = handle.left() + (handle.width() - m_thumb.width()) / 2;
    return QRect(QPoint(x, channelRect().center().y() - m_thumb.height() / 2), m_thumb.size());
}

void TEffectTrackBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // Only the tick marks come from the style; the hand-drawn channel and thumb replace its groove
    // and handle.
    opt.subControls = QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // Shrunk by one pixel so the one-pixel outline stays inside channelRect.
    p.drawRect(channelRect().adjusted(0, 0, -1, -1));
    QImage thumb = m_thumb.convertToFormat(QImage::Format_ARGB32);
    // Every pixel equal to the bottom-left one becomes fully transparent. The work is done on a
    // copy, so m_thumb stays as thumbPicture returns it.
    const QRgb key = m_thumb.pixel(0, m_thumb.height() - 1);
    for (int y = 0; y < thumb.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(thumb.scanLine(y));
        for (int x = 0; x < thumb.width(); ++x)
            if (row[x] == key)
                row[x] = 0;
    }
    p.drawImage(thumbRect(), thumb);
    if (hasFocus()) {
        // The channel and thumb are drawn by hand, so the style's focus mark
        // (which some styles show only after Tab) is replaced by a dotted
        // frame: the keys must not move a bar nobody can see is chosen.
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

TEffectForm::TEffectForm(QWidget *parent, EffectDialog kind, QSize clientSize, Colour background,
                         EffectParameters &parameters, QPoint before, QPoint after, int buttonsY)
    : QDialog(parent), m_parameters(parameters), m_kind(kind)
{
    // The caption without spaces: Alpha Blending gives AlphaBlendingForm.
    setObjectName(effectDialogCaption(kind).remove(QLatin1Char(' ')) + QStringLiteral("Form"));
    setWindowTitle(effectDialogCaption(kind));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(clientSize);
    setModal(true);

    QPalette pal;
    pal.setColor(QPalette::Window, fromColour(background));
    // Each caption label sits 16 pixels above its panel. The paint box is a child of the panel and
    // keeps the address of PreviewSource or PreviewResult, so a later assignment to those images
    // shows without any rewiring.
    auto makePanel = [&](QPoint at, const char *name, const char *label, const QString &caption, TEffectPaintBox **box,
                         const QImage *picture, const char *boxName) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(label));
        l->move(at + QPoint(0, -16));
        l->adjustSize();
        auto *panel = new QFrame(this);
        panel->setObjectName(QLatin1String(name));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
        panel->setGeometry(QRect(at, kPreviewPanelSize));
        panel->setAutoFillBackground(true);
        // The panels are filled with the background colour the caller gives, so the area around a
        // small box shows that colour.
        panel->setPalette(pal);
        *box = new TEffectPaintBox(panel, picture);
        (*box)->setObjectName(QLatin1String(boxName));
        return std::pair(l, panel);
    };
    std::tie(Label1, Panel1) = makePanel(before, "Panel1", "Label1", QStringLiteral("Before"), &ImSource,
                                         &PreviewSource, "ImSource");
    std::tie(Label2, Panel2) = makePanel(after, "Panel2", "Label2", QStringLiteral("After"), &ImTarget, &PreviewResult,
                                         "ImTarget");

    ButReset = new QToolButton(this);
    ButReset->setObjectName(QStringLiteral("ButReset"));
    ButReset->setGeometry(8, buttonsY, 25, 25);
    ButReset->setToolTip(QStringLiteral("by default"));
    ButReset->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ButReset->setAutoRaise(true);
    // Reset is handled by the subclass's ButResetClick.
    connect(ButReset, &QToolButton::clicked, this, [this] { ButResetClick(); });

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Right-aligned: Cancel starts 84 pixels from the right edge and OK 84 further left, leaving 9
    // pixels between them and after Cancel.
    Button1->setGeometry(clientSize.width() - 168, buttonsY, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TEffectForm::Button1Click);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(clientSize.width() - 84, buttonsY, 75, 25);
    // Cancel never calls storeControls, so EffectParameters keep their values.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TEffectForm::~TEffectForm() = default;

TEffectTrackBar *TEffectForm::addTrackBar(const QString &name, const QString &caption, QRect geometry, int maximum,
                                          int tick, QRgb thumbColour, QLabel **valuePanel, const QString &panelName)
{
    if (!caption.isEmpty()) {
        auto *l = new QLabel(caption, this);
        l->move(8, geometry.top() + 8);
        l->adjustSize();
    }
    auto *bar = new TEffectTrackBar(this, maximum, tick, thumbColour);
    bar->setObjectName(name);
    bar->setGeometry(geometry);
    // Any value change, whether from the mouse, the keys or code, reruns the preview, except while
    // FormShow blocks the signals.
    connect(bar, &QSlider::valueChanged, this, [this] { UpdatePreview(); });
    auto *panel = new QLabel(this);
    panel->setObjectName(panelName);
    // The value panel sits 8 pixels right of the bar and 6 below its top.
    panel->setGeometry(geometry.right() + 8, geometry.top() + 6, 25, 18);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    *valuePanel = panel;
    return bar;
}

void TEffectForm::showEvent(QShowEvent *event)
{
    // m_shown limits the centring and FormShow to the first show; a dialog shown again keeps its
    // position and controls.
    if (!m_shown) {
        m_shown = true;
        // Uses the dialog's own screen, else the primary one; with neither, the dialog keeps its
        // position but still loads.
        if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        FormShow();
    }
    QDialog::showEvent(event);
}

void TEffectForm::FormShow()
{
    const QRect box = FitPreviewBoxes(m_source.size.width(), m_source.size.height());
    // Both boxes take the same geometry, so Before and After line up pixel for pixel.
    ImSource->setGeometry(box);
    ImTarget->setGeometry(box);
    PreviewSource = previewBlock(m_source.picture, m_source.origin, box.size());
    // After shows the Before pixels until the preview below replaces them.
    PreviewResult = PreviewSource;
    ImSource->update();
    // The controls' signals would preview once per control; one preview
    // after all of them is enough.
    const QList<QSlider *> bars = findChildren<QSlider *>();
    for (QSlider *b : bars)
        b->blockSignals(true);
    loadControls();
    for (QSlider *b : bars)
        b->blockSignals(false);
    // This one preview also fills the value panels through writeValuePanels.
    UpdatePreview();
    // With OK focused, Enter accepts the dialog straight away.
    Button1->setFocus();
}

QImage TEffectForm::makePreviewResult() const
{
    return effectPreview(PreviewSource, currentTransform());
}

void TEffectForm::UpdatePreview()
{
    // The picture first, then the value panels, then the After box is repainted.
    PreviewResult = makePreviewResult();
    writeValuePanels();
    ImTarget->update();
}

void TEffectForm::Button1Click()
{
    // The controls are stored before accept, so EffectParameters are up to date when the dialog's
    // exec returns.
    storeControls();
    accept();
}

} // namespace orvex
