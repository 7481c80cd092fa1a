#pragma once

#include "base/Settings.h"
#include "output/OutputOptions.h"
#include "output/OptionsDialog.h"

#include <QImage>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orvex {

class PreviewPanel;

// The BMP options: pixel format, with the picture before and after the
// conversion to that depth.
class TBMPForm : public TOptionsDialog {
    Q_OBJECT
public:
    // source: the picture about to be saved (its top-left corner is
    // previewed); caption: the chosen file name.
    TBMPForm(const QImage &source, const Settings &settings, const OutputOptions &options, const QString &caption,
             QWidget *parent = nullptr);

    // "Save": the dialog's choices stored into the options.
    void storeInto(OutputOptions &options) const;

    // Shows the dialog modally; on "Save" stores its choices and returns
    // true, otherwise changes nothing and returns false.
    static bool run(QWidget *parent, const QImage &source, const Settings &settings, OutputOptions &options,
                    const QString &caption);

    int chosenBits() const; // 1, 4, 8, 16, 24 or 32

    QGroupBox *RadioGroup1;
    QButtonGroup *RadioButtons;
    PreviewPanel *PanelSrc;
    PreviewPanel *PanelBMP;
    QCheckBox *CheckBox1;
    QToolButton *SpeedButton1;
    QPushButton *Button2;

protected:
private:
    void RadioGroup1Click();
    void SpeedButton1Click();

    QImage m_crop;
};

} // namespace orvex
