/*
 * A modal arrow dialog: two spin boxes for length and angle, and a preview redrawn from the
 * capture whenever either value changes, plus a reset button and OK/Cancel. openArrowOptions fills
 * the inputs from the session, the editor's pen and the settings. It marks the dialog as open on
 * the shell while it runs, and it writes the chosen angle and length back to the settings only
 * when the user accepts.
 */
#include "editor/ArrowForm.h"

#include "base/ScreenPpi.h"
#include "document/CaptureSession.h"
#include "editor/CaptureViewController.h"
#include "editor/EditorForm.h"
#include "editor/toolbox/PictureBox.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace orvex {

TArrowForm::TArrowForm(const ArrowFormInputs &inputs, QWidget *parent)
    : QDialog(parent), PPI(screenPpi(parent ? parent->screen() : nullptr)), m_inputs(inputs)
{
    setObjectName(QStringLiteral("ArrowForm"));
    setWindowTitle(QStringLiteral("For arrow"));
    setModal(true);
    setFixedSize(px(239), px(167));

    // Creates a caption and a spin box as one pair and hands the caption back through the pointer
    // argument. Each box redraws the preview on every value change.
    auto spin = [this](const char *name, const char *label, int top, int maximum, QLabel **caption) {
        *caption = new QLabel(QString::fromLatin1(label), this);
        (*caption)->setGeometry(px(8), px(top), px(90), px(16));
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(0, maximum);
        box->setGeometry(px(8), px(top + 17), px(65), px(22));
        // A field left empty or half-typed takes the nearest limit rather
        // than silently going back to the old value.
        box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        box->installEventFilter(this);
        // Typed keys go to the spin box's inner line edit rather than to the box, so the edit
        // needs the filter too for Enter and Esc to be caught.
        if (QLineEdit *edit = box->findChild<QLineEdit *>())
            edit->installEventFilter(this);
        connect(box, &QSpinBox::valueChanged, this, &TArrowForm::drawPreview);
        return box;
    };
    CSpinLength = spin("CSpinLength", "Length:", 10, kMaxArrowLength, &LabelLength);
    CSpinAngle = spin("CSpinAngle", "Angle:", 56, kMaxArrowAngle, &LabelAngle);

    // The preview size follows the screen's PPI. The panel is two pixels larger than the preview
    // for its one-pixel sunken border and sits against the right edge of the fixed-size form.
    const QSize box = arrowPreviewSize(PPI);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(px(239) - box.width() - 2 - px(6), px(8), box.width() + 2, box.height() + 2);
    PaintBox1 = new TPictureBox(Panel1, Qt::white);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(1, 1, box.width(), box.height());

    ButReset = new QToolButton(this);
    ButReset->setObjectName(QStringLiteral("ButReset"));
    ButReset->setToolTip(QStringLiteral("by default"));
    ButReset->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ButReset->setAutoRaise(true);
    ButReset->setGeometry(px(8), px(106), px(25), px(25));
    connect(ButReset, &QToolButton::clicked, this, &TArrowForm::ButResetClick);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(px(239 - 162), px(134), px(75), px(25));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(px(239 - 83), px(134), px(75), px(25));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    {
        // Signals are blocked while the starting values go in, so the preview is drawn once below
        // rather than once for each spin box.
        const QSignalBlocker length(CSpinLength), angle(CSpinAngle);
        CSpinLength->setValue(inputs.shape.length);
        CSpinAngle->setValue(inputs.shape.angle);
    }
    drawPreview();
}

TArrowForm::~TArrowForm() = default;

ArrowShape TArrowForm::shape() const
{
    return ArrowShape{CSpinAngle->value(), CSpinLength->value()};
}

void TArrowForm::ButResetClick()
{
    // Blocking keeps the angle change from drawing a preview with the old length before the length
    // is reset; the single drawPreview call afterwards shows both defaults.
    const QSignalBlocker length(CSpinLength), angle(CSpinAngle);
    CSpinAngle->setValue(kDefaultArrowShape.angle);
    CSpinLength->setValue(kDefaultArrowShape.length);
    drawPreview();
}

void TArrowForm::drawPreview()
{
    // With no capture, the preview is rendered from this empty static image, so renderArrowPreview
    // always receives a reference to an image.
    static const QImage none;
    const QImage &capture = m_inputs.capture ? *m_inputs.capture : none;
    PaintBox1->canvas() = renderArrowPreview(capture, m_inputs.viewSize, arrowPreviewSize(PPI), PPI, shape(),
                                             m_inputs.head, m_inputs.pen);
    PaintBox1->update();
}

void TArrowForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show that the program itself triggers centres the form on its screen, redraws the
    // preview and gives OK the focus; one reported by the window system is passed through
    // unchanged.
    if (!event->spontaneous()) {
        if (const QScreen *s = screen())
            move(s->geometry().center() - QPoint(width() / 2, height() / 2));
        drawPreview();
        Button1->setFocus();
    }
}

// Enter in a spin edit goes on to OK and Esc to Cancel: the key only moves
// the focus, so a typed value is never taken or thrown away by accident.
bool TArrowForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Button2->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<ArrowShape> runArrowForm(const ArrowFormInputs &inputs, QWidget *owner)
{
    TArrowForm form(inputs, owner);
    // Any way of closing other than OK, including Esc or the title bar, gives no shape.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.shape();
}

bool openArrowOptions(TEditorForm &editor, FigureKind kind, const CaptureSession &session, Settings &settings,
                      ViewShell &shell)
{
    ArrowFormInputs inputs;
    inputs.capture = &session.CaptureImage;
    inputs.viewSize = session.View.windowSize;
    inputs.pen = editor.pen();
    // Only Arrow2 previews a filled head; every other kind previews an open one.
    inputs.head = kind == FigureKind::Arrow2 ? ArrowTool::Head::Filled : ArrowTool::Head::Open;
    inputs.shape = ArrowShape{settings.ArrowAngle, settings.ArrowLength};
    // The shell holds the arrow marker for the whole modal run, and the marker is cleared as soon
    // as the dialog returns, before the result is looked at.
    shell.setOpenDialog(DialogMarker::Arrow);
    const std::optional<ArrowShape> chosen = runArrowForm(inputs, &editor);
    shell.setOpenDialog(DialogMarker::None);
    if (!chosen)
        return false;
    // The settings change only on OK; a cancelled dialog leaves the angle and length as they were
    // and returns false.
    settings.ArrowAngle = chosen->angle;
    settings.ArrowLength = chosen->length;
    return true;
}

} // namespace orvex
