/*
 * A dialog for choosing the JPEG quality with a live before and after preview. The left panel
 * shows a crop of the source; the right one shows the same crop encoded at the slider's quality
 * and decoded back. Every slider change goes through TrackBar1Change, which updates the number box
 * and the preview; the reset button sets the quality to 100 and ticks "Show always". storeInto
 * copies the check box and slider back into the records, and run builds the form and hands it to
 * runAndStore.
 */
#include "output/JpgOptionsForm.h"

#include "output/JpegCodec.h"
#include "output/OptionFormParts.h"
#include "output/PreviewGeometry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace orvex {

TJPGForm::TJPGForm(const QImage &source, const Settings &settings, const OutputOptions &options, const QString &caption,
                   QWidget *parent)
    : TOptionsDialog(parent)
{
    setObjectName(QStringLiteral("JPGForm"));
    setUpOptionForm(this, 401, 281, caption);

    makeLabel(this, QStringLiteral("Before"), QPoint(16, 6));
    PanelSrc = new PreviewPanel(this, QPoint(16, 24), settings.BackgroundColor, QStringLiteral("ImageSrc"));
    makeLabel(this, QStringLiteral("After"), QPoint(232, 6));
    PanelJPG = new PreviewPanel(this, QPoint(232, 24), settings.BackgroundColor, QStringLiteral("ImageJPG"));

    makeLabel(this, QStringLiteral("Compression/Quality"), QPoint(16, 164));
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(150, 162, 25, 18);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    // autoFillBackground lets the label paint its palette's Window colour, giving the number box a
    // white field.
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    TrackBar1 = new OptionSlider(this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setGeometry(8, 184, 385, 45);
    TrackBar1->setRange(0, 100);
    TrackBar1->setTickInterval(5);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setCursor(Qt::PointingHandCursor);
    // The tooltip takes its threshold from kFullColourQuality, so its text follows the encoder's
    // switch between 4:4:4 and 4:2:0.
    TrackBar1->setToolTip(QStringLiteral("From %1 on, colours keep every pixel (4:4:4 sampling); "
                                         "below %1 they are stored at half resolution (4:2:0).")
                              .arg(kFullColourQuality));

    CheckBox1 = new QCheckBox(QStringLiteral("Show always"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 244, 120, 20);
    SpeedButton1 = makeResetButton(this, QRect(196, 242, 25, 25), QStringLiteral("SpeedButton1"));
    Button1 = makeSaveButton(this, QRect(232, 242, 75, 25));
    Button2 = makeCancelButton(this, QRect(318, 242, 75, 25));
    TrackBar1->setFocusTarget(Button1);

    CheckBox1->setChecked(options.ShowJpgOptions);
    // The crop is taken once, from the place the source panel gives the picture; the after panel
    // is placed for the same size so both show the region alike.
    m_crop = previewCrop(source, PanelSrc->place(source.size()));
    PanelJPG->place(source.size());
    PanelSrc->box()->setImage(m_crop);
    // A stored value outside 0..100 puts the slider at 100; the box then shows the stored number,
    // for example 150, but storeInto saves 100 unless the slider is moved.
    const bool inRange = settings.JpegQuality >= 0 && settings.JpegQuality <= 100;
    TrackBar1->setValue(inRange ? settings.JpegQuality : 100);
    // Called directly because the valueChanged connection is made only below, so setValue above
    // drew no preview.
    TrackBar1Change();
    // The box shows the stored number even when the track bar could not.
    Panel1->setText(QString::number(settings.JpegQuality));

    // Connected after the initial values are set, so setting up does not encode the preview twice.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TJPGForm::storeInto(Settings &settings, OutputOptions &options) const
{
    options.ShowJpgOptions = CheckBox1->isChecked();
    // The slider's range keeps the stored quality within 0..100.
    settings.JpegQuality = TrackBar1->value();
}

bool TJPGForm::run(QWidget *parent, const QImage &source, Settings &settings, OutputOptions &options,
                   const QString &caption)
{
    TJPGForm form(source, settings, options, caption, parent);
    return runAndStore(form, settings, options);
}

void TJPGForm::TrackBar1Change()
{
    Panel1->setText(QString::number(TrackBar1->value()));
    // Each change encodes and decodes the whole crop; a null crop shows an empty preview instead
    // of letting encodeJpeg throw on an empty picture. Quality 0 is encoded as 1.
    PanelJPG->box()->setImage(m_crop.isNull() ? QImage() : decodeJpeg(encodeJpeg(m_crop, TrackBar1->value())));
}

void TJPGForm::SpeedButton1Click()
{
    CheckBox1->setChecked(true);
    // setValue(100) emits no valueChanged when the slider is already at 100, so the preview and
    // box are refreshed directly in that case.
    if (TrackBar1->value() == 100)
        TrackBar1Change();
    else
        TrackBar1->setValue(100);
}

} // namespace orvex
