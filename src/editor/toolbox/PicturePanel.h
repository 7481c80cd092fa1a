#pragma once

#include <QWidget>

class QComboBox;
class QToolButton;

namespace orvex {

// The Picture tool's options: choose a picture, flip the floating one, and
// "Blend" it with what lies under it.
class TPicturePanel : public QWidget {
    Q_OBJECT
public:
    TPicturePanel(QWidget *parent, int ppi);

    // The floating picture's controls: the flip box and its choice, "Blend"
    // and its "...".
    void showControls(bool flipEnabled, int flip, bool blendEnabled);
    void setFlipEnabled(bool on);
    void setBlendEnabled(bool on);
    bool flipBoxHasFocus() const;

    QToolButton *BSelectImage = nullptr, *BBlendPic = nullptr, *BBlendPicSet = nullptr;
    QComboBox *ComboBox1 = nullptr;

signals:
    void selectPictureClicked();
    void mirrorChosen(int index);
    void blendPictureClicked();
    void blendPictureSetClicked();
};

} // namespace orvex
