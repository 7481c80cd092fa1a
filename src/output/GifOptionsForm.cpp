/*
 * Lays out the GIF option dialog and keeps its controls, a working GifOptions and an after-preview
 * in step. The constructor loads the stored options into m_current, shows them on the controls,
 * crops the picture once and renders the preview, and only then connects the signals. Each
 * control's slot writes its choice into m_current and, except for compression, runs the colour
 * reduction again on the crop. storeInto copies the choices into the output options, and run
 * builds the dialog on the stack and passes it to runAndStore.
 */
#include "output/GifOptionsForm.h"

#include "output/OptionFormParts.h"
#include "output/PreviewGeometry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace orvex {

namespace {

// List positions, from 0, and what they stand for.
constexpr ReductionMethod kReductions[8] = {rmNetscape,  rmMonochrome, rmGrayScale, rmWindowsGray,
                                            rmWindows20, rmWindows256, rmQuantize,  rmQuantizeWindows};
// Same order as the dither combo's items; index 6 is dmNearest, which showControls also selects
// when a stored mode is not in the table.
constexpr DitherMode kDithers[7] = {dmFloydSteinberg, dmStucki, dmSierra, dmJaJuNI, dmSteveArche, dmBurkes, dmNearest};

// Index of v in the table, or fallback when no entry equals it, so an unknown stored value still
// selects a valid item.
template <typename T, std::size_t N>
int positionOf(const T (&values)[N], T v, int fallback)
{
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == v)
            return int(i);
    return fallback;
}

// The combo is owned by parent, so it is deleted along with the dialog.
QComboBox *makeCombo(QWidget *parent, const QString &name, const QStringList &items, QRect geometry)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setGeometry(geometry);
    return c;
}

} // namespace

TGifForm::TGifForm(const QImage &source, const Settings &settings, const OutputOptions &options, const QString &caption,
                   QWidget *parent)
    : TOptionsDialog(parent)
{
    setObjectName(QStringLiteral("GifForm"));
    setUpOptionForm(this, 471, 249, caption);

    makeLabel(this, QStringLiteral("Before"), QPoint(16, 6));
    PanelSrc = new PreviewPanel(this, QPoint(16, 24), settings.BackgroundColor, QStringLiteral("ImageSrc"));
    makeLabel(this, QStringLiteral("After"), QPoint(184, 6));
    PanelGif = new PreviewPanel(this, QPoint(184, 24), settings.BackgroundColor, QStringLiteral("ImageGif"));

    makeLabel(this, QStringLiteral("Reduction:"), QPoint(352, 6));
    ComboReduction = makeCombo(this, QStringLiteral("ComboReduction"),
                               {QStringLiteral("Netscape"), QStringLiteral("Monochrome"), QStringLiteral("GrayScale"),
                                QStringLiteral("WindowsGray"), QStringLiteral("Windows20"),
                                QStringLiteral("Windows256"), QStringLiteral("Quantize"),
                                QStringLiteral("QuantizeWindows")},
                               QRect(352, 22, 109, 22));
    makeLabel(this, QStringLiteral("Dither:"), QPoint(352, 50));
    ComboDither = makeCombo(this, QStringLiteral("ComboDither"),
                            {QStringLiteral("FloydSteinberg"), QStringLiteral("Stucki"), QStringLiteral("Sierra"),
                             QStringLiteral("JaJuNi"), QStringLiteral("SteveArche"), QStringLiteral("Burkes"),
                             QStringLiteral("dmNearest")},
                            QRect(352, 66, 109, 22));
    makeLabel(this, QStringLiteral("Colors:"), QPoint(352, 94));
    ComboColor = makeCombo(this, QStringLiteral("ComboColor"),
                           {QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"),
                            QStringLiteral("128"), QStringLiteral("256")},
                           QRect(352, 110, 109, 22));

    CompressGroup = new QGroupBox(QStringLiteral("Compress"), this);
    CompressGroup->setObjectName(QStringLiteral("CompressGroup"));
    CompressGroup->setGeometry(16, 160, 153, 41);
    CompressButtons = new QButtonGroup(this);
    auto *row = new QHBoxLayout(CompressGroup);
    row->setContentsMargins(6, 0, 6, 0);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(i == 0 ? QStringLiteral("LZW") : QStringLiteral("RLE"), CompressGroup);
        CompressButtons->addButton(b, i);
        row->addWidget(b);
    }
    CheckTransparent = new QCheckBox(QStringLiteral("Transparent"), this);
    CheckTransparent->setObjectName(QStringLiteral("CheckTransparent"));
    CheckTransparent->setGeometry(184, 172, 110, 20);

    CheckBox1 = new QCheckBox(QStringLiteral("Show always"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 214, 120, 20);
    ButReset = makeResetButton(this, QRect(264, 212, 25, 25), QStringLiteral("ButReset"));
    Button1 = makeSaveButton(this, QRect(300, 212, 75, 25));
    Button2 = makeCancelButton(this, QRect(386, 212, 75, 25));

    m_current.reduction = options.GifReduction;
    // Clamped so that reductionBits - 3 in showControls is always a valid colour item: 3..8 bits
    // give items 0..5, and 5 bits selects "32".
    m_current.reductionBits = std::clamp(options.GifReductionBits, 3, 8);
    m_current.dither = options.GifDither;
    m_current.compression = options.GifCompression;
    m_current.transparent = options.GifTransparent;
    CheckBox1->setChecked(options.ShowGifOptions);
    showControls();

    // Both panels are placed for the picture's size. The crop shown as Before is the same image
    // that refreshPreview reduces for After, so the two previews match.
    m_crop = previewCrop(source, PanelSrc->place(source.size()));
    PanelGif->place(source.size());
    PanelSrc->box()->setImage(m_crop);
    refreshPreview();

    // Connected only after the first showControls and refreshPreview, so filling in the controls
    // does not run the slots during construction.
    connect(ComboReduction, &QComboBox::currentIndexChanged, this, [this] { ComboReductionChange(); });
    connect(ComboDither, &QComboBox::currentIndexChanged, this, [this] { ComboDitherChange(); });
    connect(ComboColor, &QComboBox::currentIndexChanged, this, [this] { ComboColorChange(); });
    connect(CheckTransparent, &QCheckBox::clicked, this, [this] { CheckTransparentMouseUp(); });
    connect(CompressButtons, &QButtonGroup::idClicked, this, [this] { CompressGroupClick(); });
    connect(ButReset, &QToolButton::clicked, this, [this] { ButResetClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TGifForm::showControls()
{
    // The blockers keep the combo slots from firing for each index set here, which would redo the
    // preview up to three times. The radio button and check box only emit clicked on user input,
    // so they need no blocker.
    const QSignalBlocker a(ComboReduction), b(ComboDither), c(ComboColor);
    // Fallback 6 is rmQuantize for a reduction that is not in the table.
    ComboReduction->setCurrentIndex(positionOf(kReductions, m_current.reduction, 6));
    ComboDither->setCurrentIndex(positionOf(kDithers, m_current.dither, 6));
    ComboColor->setCurrentIndex(m_current.reductionBits - 3);
    CompressButtons->button(m_current.compression == gcRLE ? 1 : 0)->setChecked(true);
    CheckTransparent->setChecked(m_current.transparent);
}

void TGifForm::refreshPreview()
{
    // reduceColours throws on an empty picture, so a null crop clears the After panel instead of
    // reducing it.
    if (m_crop.isNull()) {
        PanelGif->box()->setImage(QImage());
        return;
    }
    GifOptions o = m_current;
    // Reads the check box directly; after CheckTransparentMouseUp it equals m_current.transparent.
    o.transparent = CheckTransparent->isChecked();
    PanelGif->box()->setImage(renderIndexed(reduceColours(m_crop, o)));
}

void TGifForm::storeInto(OutputOptions &options) const
{
    // The show flag lives only on the check box, not in m_current, so it is read from there.
    options.ShowGifOptions = CheckBox1->isChecked();
    options.GifReductionBits = m_current.reductionBits;
    options.GifCompression = m_current.compression;
    options.GifDither = m_current.dither;
    options.GifReduction = m_current.reduction;
    // Transparency also comes from the check box rather than m_current; the two agree once the
    // click slot has run.
    options.GifTransparent = CheckTransparent->isChecked();
}

bool TGifForm::run(QWidget *parent, const QImage &source, const Settings &settings, OutputOptions &options,
                   const QString &caption)
{
    // The form is a local, so it is destroyed when run returns; the result of runAndStore is
    // passed on unchanged.
    TGifForm form(source, settings, options, caption, parent);
    return runAndStore(form, options);
}

void TGifForm::ComboReductionChange()
{
    // The clamp keeps the lookup inside kReductions even when the combo reports -1 for no
    // selection.
    m_current.reduction = kReductions[std::clamp(ComboReduction->currentIndex(), 0, 7)];
    refreshPreview();
}

void TGifForm::ComboDitherChange()
{
    // The clamp keeps the lookup inside the seven-entry dither table, even for index -1.
    m_current.dither = kDithers[std::clamp(ComboDither->currentIndex(), 0, 6)];
    refreshPreview();
}

void TGifForm::ComboColorChange()
{
    // Maps item 0..5 back to 3..8 bits, that is 8..256 colours; item 2 gives 5 bits, or 32
    // colours.
    m_current.reductionBits = std::clamp(ComboColor->currentIndex(), 0, 5) + 3;
    refreshPreview();
}

void TGifForm::CheckTransparentMouseUp()
{
    // The check box is already toggled when clicked fires, so its state is the new choice.
    m_current.transparent = CheckTransparent->isChecked();
    refreshPreview();
}

void TGifForm::CompressGroupClick()
{
    // Only the choice; the picture does not change with it.
    m_current.compression = CompressButtons->checkedId() == 1 ? gcRLE : gcLZW;
}

void TGifForm::ButResetClick()
{
    // The defaults are a quantized palette, the nearest colour without dithering, 8 bits (256
    // colours), LZW and no transparency.
    m_current.reduction = rmQuantize;
    m_current.dither = dmNearest;
    m_current.reductionBits = 8;
    m_current.compression = gcLZW;
    m_current.transparent = false;
    // showControls sets the combos with their signals blocked, so the one refreshPreview after it
    // renders the reset choices only once.
    showControls();
    refreshPreview();
}

} // namespace orvex
