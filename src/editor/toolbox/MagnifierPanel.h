#pragma once

#include <QFrame>
#include <QImage>

namespace orvex {

class TPictureBox;
class TInvertFrame;

// The toolbox's magnifier: the square around the pointer, enlarged, with a
// mark on the pixel under it.  The wheel changes the enlargement; moving
// the pointer over the magnifier resets it.
class TMagnifierPanel : public QFrame {
    Q_OBJECT
public:
    TMagnifierPanel(QWidget *parent, int ppi);

    // The picture the view shows, in view coordinates.  Kept by address (not
    // copied, so the view's drawing never detaches it); null turns it off.
    void setSource(const QImage *source) { m_source = source; }
    // Colour for the parts of the square outside the picture.
    void setBackground(QRgb colour) { m_background = colour | 0xFF000000u; }
    // Shows the square around (x, y) at the current level, and remembers the
    // point for wheel changes.
    void refresh(int x, int y);
    int level() const { return m_level; }
    void setLevel(int level);
    // One wheel message of `delta` with `step` per level.
    void wheel(int delta, int step);
    const QImage &picture() const;

    TPictureBox *Image1 = nullptr;
    TInvertFrame *Shape2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeShape2();

    const int m_ppi;
    const QImage *m_source = nullptr;
    QRgb m_background = 0xFF000000u;
    QPoint m_point;
    bool m_pointKnown = false;
    int m_level = 0;
};

} // namespace orvex
