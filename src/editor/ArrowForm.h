#pragma once

#include "base/Settings.h"
#include "editor/tools/ArrowPreview.h"
#include "editor/tools/FigureTool.h"

#include <QDialog>
#include <QImage>
#include <QSize>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace orvex {

struct CaptureSession;
class TEditorForm;
class TPictureBox;
class DialogMarkerPort;

// What the preview is drawn from.
struct ArrowFormInputs {
    const QImage *capture = nullptr; // CaptureImage; null or empty: a white background
    QSize viewSize;                  // the main window's size; the background starts at its middle
    DrawPen pen;                     // PenColor, PenWidth
    ArrowTool::Head head = ArrowTool::Head::Open;
    ArrowShape shape; // ArrowAngle, ArrowLength
};

// The modal "For arrow" dialog: the angle between the shaft and each barb
// (0..180) and the barbs' length (0..100), with a live preview of the chosen
// arrow over the middle of the capture.
class TArrowForm : public QDialog {
    Q_OBJECT
public:
    explicit TArrowForm(const ArrowFormInputs &inputs, QWidget *parent = nullptr);
    ~TArrowForm() override;

    // The dialog's pixels per inch; sizes are given at 96 and scaled by px().
    const int PPI;
    int px(int at96) const { return at96 * PPI / 96; }

    // The values of the two spin edits.
    ArrowShape shape() const;

    // "by default": 30 degrees and 14 pixels; the preview follows.
    void ButResetClick();
    // Draws the arrow of the spin edits' values on the background.
    void drawPreview();

    QLabel *LabelLength = nullptr;
    QSpinBox *CSpinLength = nullptr;
    QLabel *LabelAngle = nullptr;
    QSpinBox *CSpinAngle = nullptr;
    QFrame *Panel1 = nullptr;
    TPictureBox *PaintBox1 = nullptr;
    QToolButton *ButReset = nullptr;
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Cancel"

protected:
    void showEvent(QShowEvent *event) override;

private:
    ArrowFormInputs m_inputs;
};

// Runs the dialog modally over `owner`; the new shape on OK, nothing on
// Cancel or when the window is closed.
std::optional<ArrowShape> runArrowForm(const ArrowFormInputs &inputs, QWidget *owner);

// The toolbox's "..." beside Arrow 1 or Arrow 2: the dialog over the toolbox
// for that arrow, shown with the current pen over the capture, marked as the
// open modal window while it runs.  OK stores the angle and the length in
// the settings, which the next arrow drawn reads.  True on OK.
bool openArrowOptions(TEditorForm &editor, FigureKind kind, const CaptureSession &session, Settings &settings,
                      DialogMarkerPort &markers);

} // namespace orvex
