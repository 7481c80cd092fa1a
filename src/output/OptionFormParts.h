#pragma once

#include "base/Settings.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QSlider>
#include <QToolButton>

class QDialog;
class QLabel;
class QPushButton;

namespace orvex {

// 0x00BBGGRR as a QColor and back.
QColor toQColor(Colour c);
Colour fromQColor(const QColor &c);

// What the option dialogs share: their font, the centred fixed size, the
// "Save"/"Cancel" pair and the reset button with the hint "by default".
void setUpOptionForm(QDialog *form, int clientWidth, int clientHeight, const QString &caption);
QPushButton *makeSaveButton(QDialog *form, const QRect &geometry);
QPushButton *makeCancelButton(QDialog *form, const QRect &geometry);
QToolButton *makeResetButton(QWidget *parent, const QRect &geometry, const QString &name);
QLabel *makeLabel(QWidget *parent, const QString &text, QPoint at);
void centreOnScreen(QWidget *form);

// A paint box that shows a picture at 1:1 from its top-left corner.
class PreviewBox : public QWidget {
public:
    explicit PreviewBox(QWidget *parent) : QWidget(parent) {}
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_image;
};

// A lowered 153 x 129 panel in the background colour holding a preview box
// placed by previewBox().
class PreviewPanel : public QFrame {
public:
    PreviewPanel(QWidget *parent, QPoint at, Colour background, const QString &boxName);
    PreviewBox *box() const { return m_box; }
    // Places the box for a source of this size; returns the box's size.
    QSize place(QSize source);

private:
    PreviewBox *m_box;
};

// The quality track bar drawn by its dialog: a plain channel and a small
// thumb picture; each paint first hands the keyboard focus to focusTarget.
class OptionSlider : public QSlider {
public:
    explicit OptionSlider(QWidget *parent);
    void setFocusTarget(QWidget *w) { m_focusTarget = w; }
    const QImage &thumbPicture() const { return m_thumb; }
    QRect channelRect() const;
    QRect thumbRect() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_focusTarget = nullptr;
    QImage m_thumb; // the hidden 13 x 11 picture
};

} // namespace orvex
