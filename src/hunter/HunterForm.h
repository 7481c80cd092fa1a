#pragma once

#include <QDialog>
#include <QRect>

class QComboBox;
class QFrame;
class QLabel;
class QStatusBar;
class QToolButton;

namespace orvex {

// PaintHunter: shows the view bitmap one bitmap pixel per device pixel, and
// the centre marker (ShapeHunter) inverted over it, so that it shows on any
// colour and never becomes part of the picture.
class TPaintHunter : public QWidget {
    Q_OBJECT
public:
    explicit TPaintHunter(QWidget *parent = nullptr);

    void setPicture(const QImage *picture) { m_picture = picture; }
    // The marker in device pixels.
    struct Shape {
        QRect rect;
        bool visible = true;
    };
    Shape ShapeHunter;
    // The view's size in device pixels.
    QSize pixelSize() const;

signals:
    void leftPressed();
    void leftReleased();
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const QImage *m_picture = nullptr;
};

// The Hunter window "Hunter": two tool bars (hunting: Capture, the scale
// list, Cursor; output: Save, Copy, Print, Send e-mail), the view in a
// lowered panel and a status line with the view's size.  It holds the
// controls and reports the user's actions; the Hunter controller does the
// rest.
class THunterForm : public QDialog {
    Q_OBJECT
public:
    explicit THunterForm(QWidget *parent = nullptr);

    // Sizes are given at 96 pixels per inch and scaled.
    const int PPI;
    int px(int at96) const { return at96 * PPI / 96; }

    // ButCapture's picture: idle or hunting.
    void showHunting(bool hunting);
    void setOutputEnabled(bool enabled);
    void setStatusText(const QString &text);
    QString statusText() const;

    QWidget *ToolBar1 = nullptr;
    QToolButton *ButCapture = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QToolButton *ButCursor = nullptr;
    QWidget *ToolBar2 = nullptr;
    QToolButton *ButSave = nullptr;
    QToolButton *ButCopy = nullptr;
    QToolButton *ButPrint = nullptr;
    QToolButton *ButMail = nullptr;
    QFrame *Panel1 = nullptr;
    TPaintHunter *PaintHunter = nullptr;
    QStatusBar *StatusBar1 = nullptr;

signals:
    // The window went away (closed, or ended by Esc); minimising is not it.
    void closed();
    // Esc: while hunting it ends the hunt, otherwise it closes the window.
    void escapePressed();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_status = nullptr;
};

} // namespace orvex
