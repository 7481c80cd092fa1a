#pragma once

#include "depository/Thumbnail.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QStatusBar;
class QToolButton;

namespace orvex {

class DepositStore;

// The scroll box's content: the strip of slots.  Each slot is a lowered
// panel with the thumbnail at its picture's top-left corner, a pale-yellow
// caption bar with the picture's size, and a red frame when selected.
// Only the slots in view are drawn, straight from the store, so a strip of
// thousands scrolls as lightly as one of three and a Delete shows the
// remaining pictures in their new places at once.
class TDepositStrip : public QWidget {
    Q_OBJECT
public:
    explicit TDepositStrip(QWidget *parent = nullptr);
    void setStore(const DepositStore *store);

    // Where slot i's picture is (the slot inside its bevels, above the
    // caption bar), and its caption bar, in strip coordinates.
    QRect pictureRect(int i) const;
    QRect captionRect(int i) const;

signals:
    // Mouse-up on a slot's picture.
    void pictureReleased(int index);
    // A click on the strip outside every slot.
    void emptyAreaClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Hit { Empty, Slot, Picture };
    Hit hitAt(QPoint p, int *index) const;
    void paintSlot(QPainter &p, int i) const;

    const DepositStore *m_store = nullptr;
    bool m_pressedOnEmpty = false;
};

// "Depository for screenshots": a tool bar (Save, Print, Delete, Clear
// depository) over the strip of thumbnails and a status line.  It shows
// the store it is given and reports the user's actions; the depository's
// controller does the rest.  Closing it only hides it.
class TDepositForm : public QWidget {
    Q_OBJECT
public:
    explicit TDepositForm(QWidget *parent = nullptr);

    // Screen pixels per inch at creation; sizes are given at 96 and scaled.
    const int PPI;
    int px(int at96) const { return at96 * PPI / 96; }
    ThumbnailGeometry geometry() const { return ThumbnailGeometry::forPpi(PPI); }

    void setStore(const DepositStore *store);
    // The buttons, the status line and the strip's size follow the store;
    // the slots in view are drawn again.
    void showState();
    // The strip scrolled so that slot i's top is at the top of the view,
    // or as far down as the strip goes.
    void scrollToSlot(int i);
    // Holds the strip's drawing while a slot is added.
    void freeze(bool frozen);

    QWidget *ToolBar1 = nullptr;
    QToolButton *ButSave = nullptr;
    QToolButton *ButPrint = nullptr;
    QToolButton *ButDelete = nullptr;
    QToolButton *ButClear = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    TDepositStrip *Strip = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusText = nullptr;

signals:
    // A click in the scroll box outside every slot: between or beside the
    // slots, below the last, or in an empty strip.
    void emptyAreaClicked();
    void shown();
    void hidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const DepositStore *m_store = nullptr;
    bool m_viewportPressed = false;
};

} // namespace orvex
