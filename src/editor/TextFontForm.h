#pragma once

#include <QDialog>
#include <QFont>
#include <QRgb>

#include <functional>
#include <optional>

class QDialogButtonBox;
class QFontDialog;
class QLabel;
class QToolButton;

namespace orvex {

// What "Set font" chooses for the text tool: the font and the colour its
// letters are drawn in.
struct TextFontChoice {
    QFont font;
    QRgb colour = 0xFF000000u;
};

// The text tool's font dialog: the platform's font choice with a colour
// beside it, as the text is drawn in one.
class TTextFontForm : public QDialog {
    Q_OBJECT
public:
    TTextFontForm(const QFont &font, QRgb colour, QWidget *parent = nullptr);

    TextFontChoice choice() const;
    // The colour button's answer (also from its colour dialog).
    void setColour(QRgb colour);

    // How the colour dialog is asked; tests replace it.  Empty: cancelled.
    std::function<std::optional<QRgb>(QRgb start, QWidget *parent)> askColour;

    QFontDialog *FontDialog1 = nullptr;
    QLabel *LabelColor = nullptr;
    QToolButton *ButColor = nullptr;
    QDialogButtonBox *Buttons = nullptr;

private:
    void ButColorClick();

    QRgb m_colour;
};

// Runs the dialog; the choice after OK, nothing after Cancel.
std::optional<TextFontChoice> chooseTextFont(QWidget *parent, const QFont &font, QRgb colour);

} // namespace orvex
