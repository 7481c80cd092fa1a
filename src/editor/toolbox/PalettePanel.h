#pragma once

#include <QFrame>
#include <QRgb>

namespace orvex {

class TPictureBox;

// The palette and the colour swatch.  While the palette is active, the
// swatch shows the colour under the pointer and a left press picks it; the
// swatch moves with Alt and a drag, and a double click on the palette puts
// it back home.
class TPalettePanel : public QFrame {
    Q_OBJECT
public:
    TPalettePanel(QWidget *parent, int ppi);

    void setPaletteActive(bool on);
    void setSwatchVisible(bool on);
    void showSwatchColour(QRgb colour);
    void placeSwatchHome();

    TPictureBox *Palett = nullptr;
    QFrame *PColor = nullptr;
    TPictureBox *Image4 = nullptr;

signals:
    void colourClicked(QRgb colour);
    void swatchDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PalettMouse(QEvent *event);
    void swatchMouse(QEvent *event);

    const int m_ppi;
    bool m_active = false;
    QPoint m_swatchGrab;
};

} // namespace orvex
