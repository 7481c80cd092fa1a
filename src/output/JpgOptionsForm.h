#pragma once

#include "base/Settings.h"
#include "output/OutputOptions.h"
#include "output/OptionsDialog.h"

#include <QImage>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace orvex {

class OptionSlider;
class PreviewPanel;

// The JPEG options: quality, with the picture before and after a JPEG
// round trip at that quality.
class TJPGForm : public TOptionsDialog {
    Q_OBJECT
public:
    TJPGForm(const QImage &source, const Settings &settings, const OutputOptions &options, const QString &caption,
             QWidget *parent = nullptr);

    // "Save": JpegQuality and the show flag.
    void storeInto(Settings &settings, OutputOptions &options) const;

    // Modal; true and the choices stored on "Save", false and nothing
    // changed otherwise.
    static bool run(QWidget *parent, const QImage &source, Settings &settings, OutputOptions &options,
                    const QString &caption);

    OptionSlider *TrackBar1;
    QLabel *Panel1; // the quality number
    PreviewPanel *PanelSrc;
    PreviewPanel *PanelJPG;
    QCheckBox *CheckBox1;
    QToolButton *SpeedButton1;
    QPushButton *Button2;

protected:
private:
    void TrackBar1Change();
    void SpeedButton1Click();

    QImage m_crop;
};

} // namespace orvex
