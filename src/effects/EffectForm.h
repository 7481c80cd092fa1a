#pragma once

#include "base/Settings.h"
#include "effects/ApplyToSelection.h"
#include "effects/EffectDialogMath.h"
#include "effects/EffectParameters.h"

#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QSlider>

class QPushButton;
class QToolButton;

namespace orvex {

// A paint box that shows its picture 1:1 from the top-left corner.
class TEffectPaintBox : public QWidget {
public:
    TEffectPaintBox(QWidget *parent, const QImage *picture) : QWidget(parent), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const QImage *m_picture;
};

// The effect dialogs' track bar: tick marks below, a plain black-edged white
// channel and a 13 x 11 thumb picture whose bottom-left pixel's colour is
// left unpainted.  It takes the keyboard focus from a click or Tab and then
// moves with the arrow, Page, Home and End keys; Enter and Esc go on to the
// dialog (OK, Cancel).
class TEffectTrackBar : public QSlider {
public:
    TEffectTrackBar(QWidget *parent, int maximum, int tick, QRgb thumbColour);
    const QImage &thumbPicture() const { return m_thumb; }
    QRect channelRect() const;
    QRect thumbRect() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_thumb;
};

// Where a dialog's Before box takes its pixels from: the box-sized block of
// `picture` at `origin`; `size` is the source's own width and height, which
// the boxes are fitted to.
struct EffectPreviewSource {
    QImage picture;
    QPoint origin;
    QSize size;
};

// The frame of every effect dialog: Before and After panels in the
// background colour, Reset ("by default"), OK and Cancel.  A dialog exists
// for one opening: it loads EffectParameters when shown, previews each
// change of its controls live, and only OK stores the controls back.
class TEffectForm : public QDialog {
    Q_OBJECT
public:
    ~TEffectForm() override;

    EffectDialog kind() const { return m_kind; }
    void setPreviewSource(EffectPreviewSource source) { m_source = std::move(source); }

    // The show handler: fits the boxes, loads the controls, previews and
    // gives OK the focus.  Runs by itself at the first show.
    void FormShow();
    // The effect the controls describe now.
    virtual EffectTransform currentTransform() const = 0;
    void UpdatePreview();
    virtual void ButResetClick() = 0;
    void Button1Click();

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QFrame *Panel1 = nullptr, *Panel2 = nullptr;
    TEffectPaintBox *ImSource = nullptr, *ImTarget = nullptr;
    QToolButton *ButReset = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    QImage PreviewSource, PreviewResult;

protected:
    // `panelsAt` are the Before and After panels' top-left corners; the
    // buttons sit on the row `buttonsY`.
    TEffectForm(QWidget *parent, EffectDialog kind, QSize clientSize, Colour background, EffectParameters &parameters,
                QPoint before, QPoint after, int buttonsY);

    // Controls from EffectParameters (value panels to the positions).
    virtual void loadControls() = 0;
    // Controls into EffectParameters.
    virtual void storeControls() = 0;
    // The value panels from the controls.
    virtual void writeValuePanels() {}
    // The After picture for the controls now (the alpha dialog blends a
    // picture instead).
    virtual QImage makePreviewResult() const;

    void showEvent(QShowEvent *event) override;

    // A track bar with its value panel (25 x 18, white, single border) and
    // a caption to its left when given.
    TEffectTrackBar *addTrackBar(const QString &name, const QString &caption, QRect geometry, int maximum, int tick,
                                 QRgb thumbColour, QLabel **valuePanel, const QString &panelName);

    EffectParameters &m_parameters;
    EffectPreviewSource m_source;

private:
    EffectDialog m_kind;
    bool m_shown = false;
};

} // namespace orvex
