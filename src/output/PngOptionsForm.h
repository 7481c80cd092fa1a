#pragma once

#include "base/Settings.h"
#include "output/OutputOptions.h"
#include "output/OptionsDialog.h"

#include <QColor>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace orvex {

// The PNG options: interlacing, compression level and the transparent
// colour.
class TPNGForm : public TOptionsDialog {
    Q_OBJECT
public:
    TPNGForm(const Settings &settings, const OutputOptions &options, const QString &caption, QWidget *parent = nullptr);

    void storeInto(Settings &settings, OutputOptions &options) const;
    static bool run(QWidget *parent, Settings &settings, OutputOptions &options, const QString &caption);

    // The colour in the colour box.
    Colour chosenColour() const { return m_colour; }

    // The colour dialog behind "Set color": given the colour to start from,
    // the confirmed colour or nothing. The standard colour dialog unless
    // replaced.
    using ColourPicker = std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)>;
    static void setColourPicker(ColourPicker picker);

    // The colour "Set color" starts from next: kept for the whole run.
    static std::optional<Colour> colourMemory();

    QCheckBox *CheckBox1; // "Set" (interlace)
    QSpinBox *CSpinEdit1;
    QFrame *Panel1; // the colour box
    QToolButton *SpeedButton2;
    QCheckBox *CheckBox2; // "Show always"
    QToolButton *SpeedButton1;
    QPushButton *Button2;

private:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void showColour(Colour c);

    Colour m_colour = 0xFFFFFF;
    Colour m_colourMemorySeed = 0xFFFFFF; // the stored colour, for the memory's first use
};

} // namespace orvex
