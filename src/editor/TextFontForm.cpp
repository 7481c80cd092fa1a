/*
 * Lets the user pick a font and a text colour in one modal dialog. The platform's font chooser is
 * embedded as a child widget, with a colour button and OK/Cancel below it. The colour lives in
 * m_colour and shows in the button's swatch and in the chooser's sample line. askColour is the
 * only way to the colour dialog, so it can be swapped out. chooseTextFont runs the dialog and
 * reads choice() while the form still exists.
 */
#include "editor/TextFontForm.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace orvex {

namespace {

// Builds the button icon filled with the colour and framed in black. The rectangle is shrunk by
// one pixel because a one-pixel outline of the full rect would fall outside the pixmap on the
// right and bottom.
QIcon swatch(QRgb colour, QSize size)
{
    QPixmap pm(size);
    pm.fill(QColor::fromRgb(colour));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

} // namespace

// The alpha byte is forced to opaque, so 0x00FF0000 is held as 0xFFFF0000; setColour repeats this
// for later colours.
TTextFontForm::TTextFontForm(const QFont &font, QRgb colour, QWidget *parent)
    : QDialog(parent), m_colour(colour | 0xFF000000u)
{
    setObjectName(QStringLiteral("TextFontForm"));
    setWindowTitle(QStringLiteral("Font"));
    askColour = [](QRgb start, QWidget *parentWidget) -> std::optional<QRgb> {
        const QColor chosen = QColorDialog::getColor(QColor::fromRgb(start), parentWidget);
        // The colour dialog returns an invalid colour on Cancel; it becomes nullopt so the caller
        // keeps its colour.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen.rgb();
    };

    // The platform's font choice, without buttons of its own, inside this
    // dialog; its answer is read when OK is pressed.
    FontDialog1 = new QFontDialog(font, this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    FontDialog1->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Without this flag the embedded dialog would be a top-level window of its own rather than a
    // child in the layout.
    FontDialog1->setWindowFlags(Qt::Widget);
    FontDialog1->setCurrentFont(font);

    LabelColor = new QLabel(QStringLiteral("Color:"), this);
    LabelColor->setObjectName(QStringLiteral("LabelColor"));
    ButColor = new QToolButton(this);
    ButColor->setObjectName(QStringLiteral("ButColor"));
    ButColor->setToolTip(QStringLiteral("Set color"));
    ButColor->setIconSize(QSize(32, 14));
    LabelColor->setBuddy(ButColor);
    connect(ButColor, &QToolButton::clicked, this, &TTextFontForm::ButColorClick);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LabelColor);
    bottom->addWidget(ButColor);
    bottom->addStretch(1);
    bottom->addWidget(Buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FontDialog1, 1);
    layout->addLayout(bottom);
    // Comes last because it needs both ButColor and FontDialog1 to exist.
    setColour(m_colour);
}

TextFontChoice TTextFontForm::choice() const
{
    return TextFontChoice{FontDialog1->currentFont(), m_colour};
}

void TTextFontForm::setColour(QRgb colour)
{
    m_colour = colour | 0xFF000000u;
    ButColor->setIcon(swatch(m_colour, ButColor->iconSize()));
    // The font dialog's sample ("AaBbYyZz", its one centred line) shows the
    // letters in the colour too.
    for (QLineEdit *edit : FontDialog1->findChildren<QLineEdit *>()) {
        if (!edit->alignment().testFlag(Qt::AlignHCenter))
            continue;
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, QColor::fromRgb(m_colour));
        edit->setPalette(palette);
    }
}

void TTextFontForm::ButColorClick()
{
    if (const std::optional<QRgb> chosen = askColour(m_colour, this))
        setColour(*chosen);
}

std::optional<TextFontChoice> chooseTextFont(QWidget *parent, const QFont &font, QRgb colour)
{
    TTextFontForm form(font, colour, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.choice();
}

} // namespace orvex
