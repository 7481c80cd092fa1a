#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolButton;

namespace orvex {

// PaintBox1: the result, one picture pixel to one screen pixel also on a
// scaled screen.
class TRotatePaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TRotatePaintBox(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

// "Transform (rotate, resize)": Save and Copy, the angle and Rotate, the
// width and height and Resize, over the result and a status line with the
// copy's and the result's sizes.  The window shows what its controller
// gives it and reports the user's actions; closing it only hides it.
class TRotateForm : public QWidget {
    Q_OBJECT
public:
    explicit TRotateForm(QWidget *parent = nullptr);

    // Screen pixels per inch at creation; sizes are given at 96 and scaled.
    const int PPI;
    int px(int at96) const { return at96 * PPI / 96; }

    // PaintBox1 at (4, 4) with the result's size, drawn again, and the view
    // scrolled to its top-left corner.
    void showResult(const QImage &result);
    void setStatus(const QString &source, const QString &result);

    QWidget *ControlBar1 = nullptr;
    QWidget *ToolBar1 = nullptr;
    QWidget *ToolBar2 = nullptr;
    QWidget *ToolBar3 = nullptr;
    QToolButton *ButSave = nullptr;
    QToolButton *ButCopy = nullptr;
    QSpinBox *CSpinEdit1 = nullptr;
    QToolButton *ButRotate = nullptr;
    QSpinBox *CSpinEditWidth = nullptr;
    QSpinBox *CSpinEditHeight = nullptr;
    QToolButton *ButResize = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    TRotatePaintBox *PaintBox1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusSource = nullptr;
    QLabel *StatusResult = nullptr;

signals:
    void hidden();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_canvas = nullptr; // the scroll box's content: PaintBox1 and its margin
};

} // namespace orvex
