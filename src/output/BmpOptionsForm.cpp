/*
 * Builds a modal dialog that picks a BMP pixel depth and shows a crop of the picture before and
 * after conversion to that depth. The six radio buttons carry ids 0 to 5, which index both kBits
 * and kFormats, and positionFor maps a stored format back to an id. The constructor fills the
 * widgets from OutputOptions and takes the preview crop once; each depth click reconverts only
 * that crop, and storeInto writes the choices back.
 */
#include "output/BmpOptionsForm.h"

#include "output/BmpWriter.h"
#include "output/OptionFormParts.h"
#include "output/PreviewGeometry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace orvex {

namespace {

// Parallel to kFormats and to the button ids: id 3 means 16 bits and BmpFormat::Bits16.
constexpr int kBits[6] = {1, 4, 8, 16, 24, 32};
constexpr BmpFormat kFormats[6] = {BmpFormat::Bits1,  BmpFormat::Bits4,  BmpFormat::Bits8,
                                   BmpFormat::Bits16, BmpFormat::Bits24, BmpFormat::Bits32};

// Inverse of the kFormats table, so a stored format reselects the button that produced it.
int positionFor(BmpFormat f)
{
    switch (f) {
    case BmpFormat::Bits1: return 0;
    case BmpFormat::Bits4: return 1;
    case BmpFormat::Bits8: return 2;
    case BmpFormat::Bits16: return 3;
    case BmpFormat::Bits32: return 5;
    default: return 4; // 24 bits, also for the device format
    }
}

} // namespace

TBMPForm::TBMPForm(const QImage &source, const Settings &settings, const OutputOptions &options, const QString &caption,
                   QWidget *parent)
    : TOptionsDialog(parent)
{
    setObjectName(QStringLiteral("BMPForm"));
    setUpOptionForm(this, 530, 217, caption);

    makeLabel(this, QStringLiteral("Before"), QPoint(16, 6));
    PanelSrc = new PreviewPanel(this, QPoint(16, 24), settings.BackgroundColor, QStringLiteral("ImageSrc"));
    makeLabel(this, QStringLiteral("After"), QPoint(184, 6));
    PanelBMP = new PreviewPanel(this, QPoint(184, 24), settings.BackgroundColor, QStringLiteral("ImageBMP"));

    RadioGroup1 = new QGroupBox(QStringLiteral("Pixel format"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(352, 18, 161, 105);
    RadioButtons = new QButtonGroup(this);
    auto *grid = new QGridLayout(RadioGroup1);
    const char *items[6] = {"1 bit", "4 bit", "8 bit", "16 bit", "24 bit", "32 bit"};
    for (int i = 0; i < 6; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(items[i]), RadioGroup1);
        b->setLayoutDirection(Qt::RightToLeft);
        RadioButtons->addButton(b, i);
        // Ids 0 to 2 (1, 4, 8 bit) land in the left column and ids 3 to 5 in the right one.
        grid->addWidget(b, i % 3, i / 3); // two columns, filled down first
    }

    CheckBox1 = new QCheckBox(QStringLiteral("Show always"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 176, 120, 20);
    SpeedButton1 = makeResetButton(this, QRect(352, 134, 25, 25), QStringLiteral("SpeedButton1"));
    Button1 = makeSaveButton(this, QRect(352, 176, 75, 25));
    Button2 = makeCancelButton(this, QRect(438, 176, 75, 25));

    CheckBox1->setChecked(options.ShowBmpOptions);
    RadioButtons->button(positionFor(options.BmpPixelFormat))->setChecked(true);
    // The crop is kept in m_crop, so later depth changes convert only this small image rather than
    // the whole source.
    m_crop = previewCrop(source, PanelSrc->place(source.size()));
    PanelBMP->place(source.size());
    PanelSrc->box()->setImage(m_crop);

    connect(RadioButtons, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Checking a button in code does not emit idClicked, so the After panel is filled by this
    // direct call.
    RadioGroup1Click();
}

int TBMPForm::chosenBits() const
{
    const int id = RadioButtons->checkedId();
    // With no button checked checkedId is -1, and the fallback to id 4 reports 24 bits.
    return kBits[id >= 0 && id < 6 ? id : 4];
}

void TBMPForm::storeInto(OutputOptions &options) const
{
    options.ShowBmpOptions = CheckBox1->isChecked();
    const int id = RadioButtons->checkedId();
    // Same fallback as chosenBits, so an unchecked group stores Bits24.
    options.BmpPixelFormat = kFormats[id >= 0 && id < 6 ? id : 4];
}

bool TBMPForm::run(QWidget *parent, const QImage &source, const Settings &settings, OutputOptions &options,
                   const QString &caption)
{
    TBMPForm form(source, settings, options, caption, parent);
    return runAndStore(form, options);
}

void TBMPForm::RadioGroup1Click()
{
    PanelBMP->box()->setImage(convertToBmpDepth(m_crop, chosenBits()));
}

void TBMPForm::SpeedButton1Click()
{
    // Restores 24 bits and "Show always", then refreshes the After preview by hand because
    // setChecked emits no click.
    RadioButtons->button(4)->setChecked(true);
    CheckBox1->setChecked(true);
    RadioGroup1Click();
}

} // namespace orvex
