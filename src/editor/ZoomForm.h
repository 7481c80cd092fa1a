#pragma once

#include <QWidget>

class QComboBox;
class QScrollArea;
class QToolButton;

namespace orvex {

class ZoomSession;

// DrawImage: the enlarged picture.  It paints only the part that is exposed
// (the picture at 1500% can be far larger than memory allows) and reports
// the pointer in its own device-independent pixels, rounded down.
class TZoomPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TZoomPaintBox(QWidget *parent = nullptr);
    void setSession(const ZoomSession *session) { m_session = session; }

signals:
    void pressed(Qt::MouseButton button, QPoint at);
    void moved(QPoint at);
    void released(Qt::MouseButton button, QPoint at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const ZoomSession *m_session = nullptr;
};

// The zoom window "Zoom": a tool bar (Refresh, the scale list, Grid) over a
// scroll box holding DrawImage.  It shows a ZoomSession and forwards the
// user's actions; the zoom controller does the rest.
class TZoomForm : public QWidget {
    Q_OBJECT
public:
    explicit TZoomForm(QWidget *parent = nullptr);

    // Screen pixels per inch at creation; sizes are given at 96 and scaled.
    const int PPI;
    int px(int at96) const { return at96 * PPI / 96; }
    // The outer size at creation (decorations included) and the smallest
    // client size the user can drag it to.
    QSize creationSize() const { return QSize(px(230), px(299)); }

    void setSession(const ZoomSession *session);
    // DrawImage's size, the scale item and the grid button follow the
    // session; DrawImage is repainted.
    void showState();
    // ScrollBox1's colour (BackgroundColor of the settings, 0x00BBGGRR).
    void setBackgroundColour(quint32 colour);

    QScrollArea *ScrollBox1 = nullptr;
    TZoomPaintBox *DrawImage = nullptr;
    QWidget *ToolBar1 = nullptr;
    QToolButton *BRefresh = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QToolButton *BGrid = nullptr;

signals:
    void refreshClicked();
    void scaleChosen(int index);
    void gridClicked();
    // The window was closed or hidden: ButZoom is released.
    void hidden();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const ZoomSession *m_session = nullptr;
    bool m_sized = false;
};

} // namespace orvex
