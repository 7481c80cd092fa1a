/*
 * Builds the PNG options dialog with fixed widget positions, fills it from the settings and writes
 * it back through storeInto. The shown colour lives in m_colour, which is what storeInto saves.
 * "Set color" calls a picker that tests can replace, starting from a colour remembered for the
 * whole process. That memory is empty until the first click and is then seeded from the stored
 * colour of the form that was clicked.
 */
#include "output/PngOptionsForm.h"

#include "output/OptionFormParts.h"
#include "widgets/EnterEscFocus.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace orvex {

namespace {

// Function-local static shared by every form; it stays empty until "Set color" is first used.
std::optional<Colour> &memory()
{
    static std::optional<Colour> colour; // for the whole run
    return colour;
}

TPNGForm::ColourPicker &picker()
{
    // The default picker returns nothing when the standard dialog is cancelled, because the dialog
    // then gives an invalid colour.
    static TPNGForm::ColourPicker p = [](const QColor &initial, QWidget *parent) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, parent);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    return p;
}

} // namespace

void TPNGForm::setColourPicker(ColourPicker p)
{
    // The new picker applies to every later "Set color" click in the process, in any form.
    picker() = std::move(p);
}

std::optional<Colour> TPNGForm::colourMemory()
{
    // Empty before the first "Set color" click.
    return memory();
}

TPNGForm::TPNGForm(const Settings &settings, const OutputOptions &options, const QString &caption, QWidget *parent)
    : TOptionsDialog(parent)
{
    setObjectName(QStringLiteral("PNGForm"));
    setUpOptionForm(this, 339, 278, caption);

    auto *interlace = new QGroupBox(QStringLiteral("Interlace"), this);
    interlace->setGeometry(8, 8, 153, 52);
    CheckBox1 = new QCheckBox(QStringLiteral("Set"), interlace);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(12, 22, 100, 20);

    auto *colourGroup = new QGroupBox(QStringLiteral("Transparent Color"), this);
    colourGroup->setGeometry(176, 8, 155, 52);
    Panel1 = new QFrame(colourGroup);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(12, 16, 33, 33);
    Panel1->setAutoFillBackground(true);
    SpeedButton2 = new QToolButton(colourGroup);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(60, 20, 25, 25);
    SpeedButton2->setToolTip(QStringLiteral("Set color"));
    SpeedButton2->setText(QStringLiteral("..."));

    auto *levelGroup = new QGroupBox(QStringLiteral("Compression level"), this);
    levelGroup->setGeometry(8, 68, 323, 89);
    CSpinEdit1 = new QSpinBox(levelGroup);
    CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
    CSpinEdit1->setRange(0, 9);
    CSpinEdit1->setGeometry(12, 34, 49, 22);
    makeLabel(levelGroup, QStringLiteral("9 - min file size, but max saving time"), QPoint(72, 24));
    makeLabel(levelGroup, QStringLiteral("0 - max file size, but min saving time"), QPoint(72, 50));

    CheckBox2 = new QCheckBox(QStringLiteral("Show always"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(16, 174, 120, 20);
    SpeedButton1 = makeResetButton(this, QRect(16, 238, 25, 25), QStringLiteral("SpeedButton1"));
    Button1 = makeSaveButton(this, QRect(168, 238, 75, 25));
    Button2 = makeCancelButton(this, QRect(254, 238, 75, 25));

    CheckBox2->setChecked(options.ShowPngOptions);
    CheckBox1->setChecked(settings.PngInterlace);
    // Stored levels outside 0..9 are pulled to the nearest end.
    CSpinEdit1->setValue(std::clamp(settings.PngCompression, 0, 9));
    // This also sets m_colour, so saving without picking keeps the stored colour.
    showColour(settings.PngTransparentColor);

    auto *keys = new EnterEscFocus(this);
    keys->setButtons(Button1, Button2);
    keys->watch(CSpinEdit1);
    // The handlers are private member functions, so they are reached through lambdas.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Used only if the shared memory is still empty when "Set color" is clicked.
    m_colourMemorySeed = settings.PngTransparentColor;
}

void TPNGForm::showColour(Colour c)
{
    m_colour = c;
    QPalette pal = Panel1->palette();
    // The panel auto-fills its background, so its Window colour is what appears as the colour box.
    pal.setColor(QPalette::Window, toQColor(c));
    Panel1->setPalette(pal);
}

void TPNGForm::storeInto(Settings &settings, OutputOptions &options) const
{
    options.ShowPngOptions = CheckBox2->isChecked();
    settings.PngTransparentColor = m_colour;
    settings.PngInterlace = CheckBox1->isChecked();
    // The colour comes from m_colour, not from any widget.
    settings.PngCompression = CSpinEdit1->value();
}

bool TPNGForm::run(QWidget *parent, Settings &settings, OutputOptions &options, const QString &caption)
{
    TPNGForm form(settings, options, caption, parent);
    return runAndStore(form, settings, options);
}

void TPNGForm::SpeedButton1Click()
{
    // White matches m_colour's starting value, and level 9 matches PngOptions' default
    // compression.
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(true);
    CSpinEdit1->setValue(9);
    showColour(0xFFFFFF);
}

void TPNGForm::SpeedButton2Click()
{
    // Only the first click in the process seeds the memory. Later forms start from the last picked
    // colour, even if their stored colour differs.
    if (!memory())
        memory() = m_colourMemorySeed;
    // Cancel leaves both the memory and the box unchanged.
    if (const std::optional<QColor> c = picker()(toQColor(*memory()), this)) {
        memory() = fromQColor(*c);
        showColour(*memory());
    }
}

} // namespace orvex
