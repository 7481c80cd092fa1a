#pragma once

#include "base/Settings.h"
#include "output/GifReduce.h"
#include "output/OutputOptions.h"
#include "output/OptionsDialog.h"

#include <QImage>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;

namespace orvex {

class PreviewPanel;

// The GIF options: colour reduction, dither, number of colours,
// compression and transparency, with the picture before and after the
// conversion.
class TGifForm : public TOptionsDialog {
    Q_OBJECT
public:
    TGifForm(const QImage &source, const Settings &settings, const OutputOptions &options, const QString &caption,
             QWidget *parent = nullptr);

    void storeInto(OutputOptions &options) const;
    static bool run(QWidget *parent, const QImage &source, const Settings &settings, OutputOptions &options,
                    const QString &caption);

    // The choices as they stand (what "Save" stores).
    const GifOptions &current() const { return m_current; }

    QComboBox *ComboReduction;
    QComboBox *ComboDither;
    QComboBox *ComboColor;
    QGroupBox *CompressGroup;
    QButtonGroup *CompressButtons;
    QCheckBox *CheckTransparent;
    PreviewPanel *PanelSrc;
    PreviewPanel *PanelGif;
    QCheckBox *CheckBox1;
    QToolButton *ButReset;
    QPushButton *Button2;

protected:
private:
    void ComboReductionChange();
    void ComboDitherChange();
    void ComboColorChange();
    void CheckTransparentMouseUp();
    void CompressGroupClick();
    void ButResetClick();
    void showControls();
    void refreshPreview();

    QImage m_crop;
    GifOptions m_current;
};

} // namespace orvex
